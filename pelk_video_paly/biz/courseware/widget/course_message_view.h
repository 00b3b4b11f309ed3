#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace pelk {

// A filled button of the courseware tab ("重新生成", "立即提取").
class CourseButton : public QWidget {
    Q_OBJECT
public:
    CourseButton(QString text, QSize size, std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    void setText(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// A centred picture over a message, and a button below when there is one: the tab's
// loading, error, empty and generating views.
class CourseMessageView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kButtonSize{100, 40};

    CourseMessageView(QWidget* picture, int textGap, QString text, QString button = {},
                      std::function<void()> onButton = {}, QWidget* parent = nullptr);
    // An asset picture of that size.
    static QWidget* picture(const QString& image, QSize size);

    QString text() const;
    CourseButton* button() const { return m_button; }
    QWidget* pictureView() const { return m_picture; }
    QLabel* label() const { return m_label; }

private:
    QWidget* m_picture;
    QLabel* m_label;
    CourseButton* m_button = nullptr;
};

}  // namespace pelk
