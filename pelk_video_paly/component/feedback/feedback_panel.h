#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <set>

#include "toolkit/async/task.h"

namespace pelk {

// The sheet in which the user says what is wrong with an AI result: a question, a grid
// of options to tick and "提交". It sits in the bottom-right corner of a dialog over
// the whole window; a click anywhere but on an option or the button closes it without
// submitting.
class FeedbackPanel : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<void(const std::set<QString>&)>;

    static constexpr int kPadding = 12;
    static constexpr int kRightMargin = 8;
    static constexpr int kRowExtent = 36;
    static constexpr int kOptionHeight = 28;
    static constexpr int kColumnGap = 7;
    static constexpr int kSubmitWidth = 72;
    static constexpr int kSubmitHeight = 40;

    FeedbackPanel(QString title, double width, double bottom, double right, QStringList options,
                  Submit onSubmit, QWidget* parent = nullptr);

    // Opens the panel as a dialog over `context`'s window; completes when it closes.
    [[nodiscard]] static toolkit::Task<void> show(QWidget* context, QString title, double width,
                                                  double bottom, double right, QStringList options,
                                                  Submit onSubmit);

    // The sheet, the grid and each option's and the button's box, in this view.
    QRect sheetRect() const;
    QRect gridRect() const;
    QRect optionRect(int index) const;
    QRect submitRect() const;
    const std::set<QString>& chosen() const { return m_chosen; }
    // 1 with a choice, 0.3 without.
    double submitOpacity() const { return m_chosen.empty() ? 0.3 : 1.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int titleHeight() const;
    int rows() const;
    void submit();

    QString m_title;
    double m_width;
    double m_bottom;
    double m_right;
    QStringList m_options;
    Submit m_onSubmit;
    std::set<QString> m_chosen;
    bool m_pressed = false;
};

}  // namespace pelk
