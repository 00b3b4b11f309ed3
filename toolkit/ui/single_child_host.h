#pragma once

#include <QPointer>
#include <QWidget>

namespace toolkit {

// A view that wraps exactly one child and keeps it filling the whole view: a wrapper
// that adds behaviour (a pointer region, exposure reports) around what it shows. A new
// child replaces the old one, which goes with the change.
class SingleChildHost : public QWidget {
    Q_OBJECT
public:
    explicit SingleChildHost(QWidget* parent = nullptr);

    // Takes `child` over and shows it over the whole view; none leaves the view empty.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_child;
};

}  // namespace toolkit
