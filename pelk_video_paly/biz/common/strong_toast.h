#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace pelk {

// What the standard toast capsule shows.
struct StrongToastSpec {
    QString message;
    // An asset drawn 24 × 24 in white; `iconView` wins over it.
    std::optional<QString> icon;
    std::optional<QString> buttonText;
    std::function<void()> onButtonTap;
    // A ready-made icon (the toast types' icons); the capsule takes it over.
    QWidget* iconView = nullptr;
};

// The toast's dark capsule: an icon, one line of white text and an optional button,
// 48 px high. The message is shown as plain text: toasts carry outside names (tracks,
// files).
class StrongToast : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kPaddingX = 20;
    static constexpr double kRadius = 12.0;
    static constexpr QRgb kFill = 0xBF222222;

    explicit StrongToast(StrongToastSpec spec, QWidget* parent = nullptr);

    QLabel* messageLabel() const { return m_message; }
    // The button, none without a button text.
    QWidget* button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_message;
    QWidget* m_button = nullptr;
};

}  // namespace pelk
