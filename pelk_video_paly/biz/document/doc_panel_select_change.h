#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_task.h"

namespace pelk {

// The transcript's selected word, shared by every paragraph row. `select` tells every
// listener, also when the word is the one already held.
class DocPanelSelectChange {
public:
    using Listener = std::function<void()>;

    const std::optional<AIFullTextParagraphWord>& word() const { return m_word; }
    void select(const AIFullTextParagraphWord& word) {
        m_word = word;
        for (const auto& listener : m_listeners) listener();
    }
    void addListener(Listener listener) { m_listeners.push_back(std::move(listener)); }

private:
    std::optional<AIFullTextParagraphWord> m_word;
    std::vector<Listener> m_listeners;
};

// The first paragraph, in order, whose words span `ms` (paragraphs without words are
// passed over), and the first word of a paragraph that spans it.
std::optional<int> getBlockAtTime(const AIFullText& transcript, std::int64_t ms);
const AIFullTextParagraphWord* getItemAtTime(const AIFullTextParagraph& paragraph, std::int64_t ms);

}  // namespace pelk
