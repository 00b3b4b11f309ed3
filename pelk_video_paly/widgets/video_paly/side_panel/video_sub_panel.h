#pragma once

#include <QPointer>
#include <QWidget>

namespace pelk {

// The side panel's second column: the note page, built while the column shows.
class VideoSubPanel : public QWidget {
    Q_OBJECT
public:
    explicit VideoSubPanel(QWidget* parent = nullptr);

    // Null while the column is hidden.
    QWidget* notePanel() const { return m_notePanel; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_notePanel;
};

}  // namespace pelk
