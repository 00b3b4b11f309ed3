#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vell {

// Encrypts video-parse request bodies and decrypts the answers; none is registered
// in this app.
struct EncryptAdapter {
    std::function<std::string(const std::string&)> encrypt;
    std::function<std::string(const std::string&)> decrypt;
};

// The kit's initialisation options, reset before every player creation.
class VideoInit {
public:
    static VideoInit& instance();
    void init() {
        encryptAdapter.reset();
        barrageSwitch = false;
    }

    std::optional<EncryptAdapter> encryptAdapter;
    bool barrageSwitch = false;
};

}  // namespace vell
