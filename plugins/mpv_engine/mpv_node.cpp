/*
 * Carries values across mpv's C interface in both directions: jsonOfNode copies a node tree into
 * JSON, and StringListNode presents strings as an array or map node. The wrapper's nodes point
 * into its own vectors, so these must stay unchanged once construction is done.
 */
#include "plugins/mpv_engine/mpv_node.h"

namespace plugins::mpv {

// Works down nested arrays and maps by recursion. Texts are copied, so the result does not depend
// on the node's memory afterwards.
toolkit::Json jsonOfNode(const mpv_node& node) {
    switch (node.format) {
        case MPV_FORMAT_STRING:
        case MPV_FORMAT_OSD_STRING:
            return std::string(node.u.string ? node.u.string : "");
        case MPV_FORMAT_FLAG:
            return node.u.flag != 0;
        case MPV_FORMAT_INT64:
            return node.u.int64;
        case MPV_FORMAT_DOUBLE:
            return node.u.double_;
        case MPV_FORMAT_NODE_ARRAY: {
            auto out = toolkit::Json::array();
            for (int i = 0; i < node.u.list->num; ++i) out.push_back(jsonOfNode(node.u.list->values[i]));
            return out;
        }
        case MPV_FORMAT_NODE_MAP: {
            auto out = toolkit::Json::object();
            for (int i = 0; i < node.u.list->num; ++i)
                out[node.u.list->keys[i]] = jsonOfNode(node.u.list->values[i]);
            return out;
        }
        default:
            return nullptr;
    }
}

StringListNode::StringListNode(std::vector<std::string> words) : m_words(std::move(words)) {
    m_items.resize(m_words.size());
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        m_items[i].format = MPV_FORMAT_STRING;
        // Points into m_words, which must not grow from here on: a short string keeps its
        // characters inside the object, so moving it would leave this pointer dangling.
        m_items[i].u.string = m_words[i].data();
    }
    m_list.num = static_cast<int>(m_items.size());
    m_list.values = m_items.data();
    m_list.keys = nullptr;
    m_node.format = MPV_FORMAT_NODE_ARRAY;
    m_node.u.list = &m_list;
}

// First builds an array node from the values alone, then adds the names and switches the format to
// a map. Both lists follow the order of entries, so key i belongs to value i.
StringListNode::StringListNode(const std::vector<std::pair<std::string, std::string>>& entries)
    : StringListNode([&] {
          std::vector<std::string> values;
          for (const auto& entry : entries) values.push_back(entry.second);
          return values;
      }()) {
    for (const auto& entry : entries) m_keys.push_back(entry.first);
    // A second loop, because m_keys may move its strings while it grows; pointers are taken only
    // when it is complete.
    for (auto& key : m_keys) m_keyPointers.push_back(key.data());
    m_list.keys = m_keyPointers.data();
    m_node.format = MPV_FORMAT_NODE_MAP;
}

}  // namespace plugins::mpv
