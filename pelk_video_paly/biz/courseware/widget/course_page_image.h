#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "toolkit/async/task.h"

namespace pelk {

struct CourseNode;
class EditToolbox;
class RotateLoadingImage;

// A courseware page's image with its page number: the picture from the drive, or a
// box that says why there is none. While the pointer is over it the page's tools cover
// its top right corner.
class CoursePageImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 135;
    static constexpr double kRadius = 6;
    static constexpr int kToolboxInset = 10;

    enum class Status { inserting, risky, uploadFailed, loading, loaded, failed };

    // `toolbox` is made when the pointer comes over the image.
    CoursePageImage(std::shared_ptr<CourseNode> node, int index, int count,
                    std::function<EditToolbox*(QWidget* parent)> makeToolbox, QWidget* parent = nullptr);

    Status status() const { return m_status; }
    // The box's text, empty over a loaded picture.
    QString boxText() const;
    // "i/n".
    QString pageNumber() const;
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    EditToolbox* toolbox() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] toolkit::Task<void> load(QString url);
    void setStatus(Status status);

    std::shared_ptr<CourseNode> m_node;
    int m_index;
    int m_count;
    std::function<EditToolbox*(QWidget*)> m_makeToolbox;
    Status m_status = Status::loading;
    QImage m_image;
    bool m_current = false;
    QPointer<EditToolbox> m_toolbox;
    RotateLoadingImage* m_spinner = nullptr;
};

}  // namespace pelk
