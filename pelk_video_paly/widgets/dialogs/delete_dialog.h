#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "toolkit/async/task.h"

class QLabel;

namespace pelk {

class ActionButton;

// The card that asks to confirm the deletion of the playing cloud file.
class DeleteDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kPadding = 24;
    static constexpr int kCornerRadius = 12;

    DeleteDialog(const QString& content, std::function<void()> onConfirm, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QLabel* contentLabel() const { return m_content; }
    ActionButton* cancelButton() const { return m_cancel; }
    ActionButton* confirmButton() const { return m_confirm; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_content;
    ActionButton* m_cancel;
    ActionButton* m_confirm;
};

// Asks over `context`'s window whether to delete the file `fid`. Answers true when the
// user closed the dialog without confirming. A confirmation has the shell delete the
// file and closes the window, which ends the dialog with false.
[[nodiscard]] toolkit::Task<bool> showDeleteDialog(QWidget* context, std::string content, std::string fid);

}  // namespace pelk
