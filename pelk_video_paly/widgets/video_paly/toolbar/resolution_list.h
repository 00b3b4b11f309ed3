#pragma once

#include <QString>
#include <string>
#include <vector>

#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/model/video_list.h"
#include "pelk_video_paly/store/video_state.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class ChoiceList;

// The list's label of a clarity key; a key it does not know shows as itself.
QString resolutionLabel(const std::string& key);

// A click on clarity `index` of `data`: nothing on the current one or before the
// video is prepared; otherwise the statistic, then by the clarity's state a toast of
// its transcoding, the purchase page, or the switch (through the free allowance when
// that unlocks it). A clarity without a stream address is not switched to: the window
// says the address could not be had.
void onResolutionClick(int index, const std::vector<VideoList>& data, bool isCurrent, const std::string& fid);

// The clarity list of the resolution control: one 40 px row per clarity of the play
// information, the current one highlighted, the top membership tier's in gold.
class ResolutionList : public FrostedGlass {
    Q_OBJECT
public:
    static constexpr int kWidth = 98;
    static constexpr int kRowHeight = 40;
    static constexpr int kBottomPadding = 8;
    static constexpr QRgb kSvipColor = 0xFFFFE1A6;

    explicit ResolutionList(QWidget* parent = nullptr);

    ChoiceList* rows() const { return m_rows; }

private:
    void rebuild(const VideoState& video);

    ChoiceList* m_rows;
    toolkit::StoreConnector<VideoState> m_store{this};
};

}  // namespace pelk
