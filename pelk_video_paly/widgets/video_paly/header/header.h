#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/widgets/video_paly/header/hdr_badge.h"
#include "pelk_video_paly/widgets/video_paly/header/header_hdr.h"
#include "pelk_video_paly/widgets/video_paly/header/header_shade.h"
#include "pelk_video_paly/widgets/video_paly/header/header_vm.h"
#include "toolkit/store/store_connector.h"
#include "toolkit/ui/tween.h"

class QGraphicsOpacityEffect;
class QHBoxLayout;

namespace pelk {

class IconButton;

// The title bar over the top of the video window in the normal and panel styles: the
// file name, the picture-in-picture and pin buttons, the file's share, delete and
// download for a cloud file, and the window's own buttons with the Windows chrome.
// The bar is this widget; its shade (which lets the pointer through) and the HDR
// badge under it are siblings that it places, so that the video around them keeps its
// clicks and hover.
class Header : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 52;
    // Above the bar with the Windows chrome.
    static constexpr int kWindowsTopMargin = 2;
    static constexpr int kTitleLeft = 20;
    // Room for the system's window buttons with the macOS chrome.
    static constexpr int kMacTitleLeft = 88;
    static constexpr int kMacTitleTop = 3;
    static constexpr int kRowRightMargin = 8;
    static constexpr int kMembershipMargin = 10;
    static constexpr int kSeparatorMargin = 10;
    static constexpr int kTrailingGap = 10;
    static constexpr int kBadgeLeft = 20;
    static constexpr int kBadgeTop = 52;
    static constexpr std::int64_t kFadeMs = 300;

    enum class Button { share, del, download, pip, pin, minimize, maximize, close };

    // `parent` is the window's view, which the shade and the badge go into as well.
    explicit Header(QWidget* parent);
    ~Header() override;

    // Takes the top of `window` (the parent's whole rectangle).
    void placeIn(const QRect& window);
    // Puts the shade, the bar and the badge on top, in that order.
    void raiseLayers();
    void setVisible(bool visible) override;
    // The membership entry at the head of the button row (the header owns it).
    void setMembershipEntry(QWidget* entry);

    // Null when the button does not exist with this chrome.
    IconButton* button(Button which) const;
    QWidget* separator() const { return m_separator; }
    QWidget* membershipPlace() const { return m_membership; }
    HeaderShade* shade() const { return m_shade; }
    HdrBadge* badge() const { return m_badge; }
    QString title() const { return m_title; }
    // Where the title is drawn, in the header's coordinates.
    QRect titleRect() const;
    double opacity() const { return m_fade.value(); }
    const HeaderVM& viewModel() const { return m_vm.viewModel(); }
    HeaderHdr& hdr() { return m_hdr; }

    void onDidUpdateFileInfo(VideoManager& manager) override;
    void onHDRStatusChange(bool switchRequestHDR, bool contentSupportHDR, bool deviceSupportHDR,
                           bool readyForHDR, bool playingInHDR) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TitleVM {
        bool isPlaying = true;
        std::string fileName;
        bool operator==(const TitleVM&) const = default;
    };

    void build(const HeaderVM& vm);
    void buildRow();
    void buildBadge();
    void setTitle(const TitleVM& vm);
    void relayoutRow();
    void applyOpacity(double opacity);
    int topMargin() const;

    bool m_windowsChrome;
    // Siblings in the window view, gone with the header.
    QPointer<HeaderShade> m_shade;
    QPointer<HdrBadge> m_badge;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    QWidget* m_membership;
    IconButton* m_share;
    IconButton* m_delete;
    IconButton* m_download;
    QWidget* m_separator;
    IconButton* m_pip;
    IconButton* m_pin;
    IconButton* m_minimize = nullptr;
    IconButton* m_maximize = nullptr;
    IconButton* m_close = nullptr;
    QString m_title;
    QString m_elidedTitle;
    QGraphicsOpacityEffect* m_effect;
    QGraphicsOpacityEffect* m_badgeEffect;
    toolkit::Tween m_fade;
    HeaderHdr m_hdr;
    toolkit::StoreConnector<HeaderVM> m_vm{this};
    toolkit::StoreConnector<TitleVM> m_titleVm{this};
};

}  // namespace pelk
