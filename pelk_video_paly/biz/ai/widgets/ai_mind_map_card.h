#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "pelk_video_paly/biz/ai/ai_task.h"

namespace pelk {

class ImageEditToolItem;
class NetworkImage;

// The mind-map picture in a 322 by 197 card, scaled to cover it, with its tools in the
// top right corner: copy, full-screen preview and download. A double click opens the
// preview too. Without a picture address the card takes no space.
class AiMindMapCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 322;
    static constexpr int kHeight = 197;
    static constexpr int kToolMargin = 8;
    static constexpr int kToolGap = 6;

    explicit AiMindMapCard(QWidget* parent = nullptr);

    void setMind(std::shared_ptr<const AIMindTask> task);

    NetworkImage* image() const { return m_image; }
    // The loading or failure row over the picture, null while neither shows.
    QWidget* stateRow() const { return m_row; }
    ImageEditToolItem* copyTool() const { return m_copy; }
    ImageEditToolItem* fullScreenTool() const { return m_fullScreen; }
    QWidget* downloadButton() const { return m_download; }
    // The name the picture is saved and previewed under.
    static std::string pictureName();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {kWidth, heightForWidth(kWidth)}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showStatus();
    void copy();
    void download();
    void openPreview();
    void layoutParts();

    std::shared_ptr<const AIMindTask> m_task;
    NetworkImage* m_image;
    QPointer<QWidget> m_row;
    QWidget* m_tools;
    ImageEditToolItem* m_copy;
    ImageEditToolItem* m_fullScreen;
    QWidget* m_download;
};

}  // namespace pelk
