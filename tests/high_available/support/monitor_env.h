#pragma once

#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "brel_uploader/brel_uploader.h"
#include "high_available/performance.h"
#include "plugins/app_monitor_plugin.h"
#include "toolkit/json/json.h"
#include "toolkit/ui/painted_content.h"

namespace monitorenv {

ha::Performance& monitor();

// Stands in for the player's video surface: a view that declares it draws a texture.
class VideoStandIn : public QWidget, public toolkit::PaintedContent {
public:
    using QWidget::QWidget;
    toolkit::RenderKind paintedKind() const override { return toolkit::RenderKind::texture; }
};

// A shown window of 1200×678 with one list that scrolls.
struct ListWindow {
    ListWindow();
    void scrollTo(int value) { list->verticalScrollBar()->setValue(value); }
    QWidget root;
    QScrollArea* list;
};

// Past every timer the monitor arms for a page: the blank-page check comes last.
void settlePageTimers();

// Synthetic monitor events, as the view binding and the route observer push them.
void pushPage(const std::string& name);
void popPage();
void touch();
void appDisappears();
// One frame of `root` lasting `durationUs` on the fake clock.
void frame(QWidget* root, std::int64_t durationUs);
// The same frame without its end: time passes with the frame still open.
void beginFrame();
void endFrame(QWidget* root);

// Every item of one data type the data center kept, oldest first.
template <class T>
std::vector<std::shared_ptr<T>> history() {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& item : monitor().dataCenter().history(typeid(T)))
        out.push_back(std::static_pointer_cast<T>(item));
    return out;
}

// The monitoring uploader writing through the monitoring plug-in into a records file
// of a temporary folder, as the app does.
class RecordsFile {
public:
    RecordsFile();
    ~RecordsFile();
    // The records of one log type in the file, in order.
    std::vector<toolkit::Json> records(const std::string& logType);
    std::vector<toolkit::Json> all();
    // Later reads see only the records written from now on.
    void clear();

private:
    QTemporaryDir m_dir;
    std::size_t m_seen = 0;
    std::unique_ptr<plugins::AppMonitorPlugin> m_plugin;
    std::unique_ptr<brel::BrelUploader> m_uploader;
};

}  // namespace monitorenv
