#pragma once

#include <functional>
#include <memory>

namespace vell {

// Encrypts video-parse request bodies; none is registered in this app.
using EncryptAdapter = std::function<std::string(const std::string&)>;

// The kit's initialisation options, reset before every player creation.
class VideoInit {
public:
    static VideoInit& instance();
    void init() {
        encryptAdapter = nullptr;
        barrageSwitch = false;
    }

    EncryptAdapter encryptAdapter;
    bool barrageSwitch = false;
};

}  // namespace vell
