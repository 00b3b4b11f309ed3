#pragma once

#include <mpv/client.h>

#include <string>
#include <utility>
#include <vector>

#include "toolkit/json/json.h"

namespace plugins::mpv {

// mpv's dynamic value as our JSON value (byte arrays become null: nothing reads them).
toolkit::Json jsonOfNode(const mpv_node& node);

// A list of strings as one mpv value. As a command, every word is one argument and
// is never parsed by mpv's command syntax, so a path or title from outside cannot
// turn into a second command or an option.
class StringListNode {
public:
    explicit StringListNode(std::vector<std::string> words);
    // A map of names to texts instead (mpv's key/value list options).
    explicit StringListNode(const std::vector<std::pair<std::string, std::string>>& entries);
    StringListNode(const StringListNode&) = delete;
    StringListNode& operator=(const StringListNode&) = delete;
    // Valid while this object lives; mpv copies what it needs when the call is made.
    mpv_node* node() { return &m_node; }

private:
    std::vector<std::string> m_words;
    std::vector<std::string> m_keys;
    std::vector<char*> m_keyPointers;
    std::vector<mpv_node> m_items;
    mpv_node_list m_list{};
    mpv_node m_node{};
};

}  // namespace plugins::mpv
