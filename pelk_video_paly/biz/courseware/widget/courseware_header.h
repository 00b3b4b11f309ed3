/*
 * Declares the courseware's top bar and its export menu. The bar owns the popup and the list of
 * options; the menu works on its own copy of them and reports the chosen one through a function.
 * Hover state and the closing delay belong to the bar, while the highlighted row belongs to the
 * menu.
 */
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "pelk_video_paly/biz/courseware/course_export_data.h"
#include "pelk_video_paly/component/menu_card.h"
#include "toolkit/time/clock.h"

namespace pelk {

class PopMenu;

// The export formats of the courseware, one row each: "导出" and the format's name,
// with the membership badge; highlighted under the pointer.
class CourseExportMenu : public MenuCard {
    Q_OBJECT
public:
    static constexpr int kWidth = 136;
    // The card's width less its padding on both sides.
    static constexpr int kRowWidth = kWidth - 2 * kPadding;
    static constexpr int kBadgeWidth = 32;
    static constexpr int kBadgeHeight = 12;
    static constexpr const char* kBadge = "assets/images/video_player/label_svip.png";

    CourseExportMenu(std::vector<CourseExportOption> options,
                     std::function<void(CourseExportOption)> onExport, QWidget* parent = nullptr);

    // In the menu's own coordinates; the index must be valid, as it is passed on to label.
    QRect badgeRect(int index) const;
    QString label(int index) const;
    int hoveredRow() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<CourseExportOption> m_options;
    std::function<void(CourseExportOption)> m_onExport;
    // -1 while the pointer is over no row.
    int m_hovered = -1;
};

// The bar over the courseware list: insert a screenshot, regenerate, and the export
// entry whose menu opens while the pointer is over it.
class CoursewareHeader : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        // Any of these may be left empty; the header checks before calling.
        std::function<void()> insert;
        std::function<void()> regenerate;
        std::function<void(CourseExportOption)> exportAs;
    };
    static constexpr int kHeight = 36;
    static constexpr int kExportWidth = 56;
    static constexpr int kExportHeight = 22;
    static constexpr double kMenuLeftOffset = -72;
    static constexpr double kMenuTopOffset = 4;
    static constexpr std::int64_t kHideDelayMs = 500;

    CoursewareHeader(Callbacks callbacks, std::vector<CourseExportOption> exportOptions,
                     QWidget* parent = nullptr);
    // Out of line because PopMenu is incomplete here.
    ~CoursewareHeader() override;

    // Leaves an open menu as it is, since that one holds a copy; the next entry of the pointer
    // uses the new options.
    void setExportOptions(std::vector<CourseExportOption> options) { m_options = std::move(options); }
    QWidget* exportEntry() const { return m_export; }
    QWidget* insertEntry() const { return m_insert; }
    QWidget* regenerateEntry() const { return m_regenerate; }
    // Stays true for kHideDelayMs after the pointer leaves, and on if it returns in time.
    bool isExportHovered() const { return m_exportHovered; }
    PopMenu& menu() const { return *m_menu; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void exportEntered();
    void exportLeft();

    Callbacks m_callbacks;
    std::vector<CourseExportOption> m_options;
    QWidget* m_insert;
    QWidget* m_regenerate;
    // Must point to the export entry class private to the .cpp, because the hover code casts to it
    // with static_cast.
    QWidget* m_export;
    bool m_exportHovered = false;
    std::unique_ptr<PopMenu> m_menu;
    // The pending close, started on leave and cancelled on enter.
    toolkit::ScopedTimer m_hide;
};

}  // namespace pelk
