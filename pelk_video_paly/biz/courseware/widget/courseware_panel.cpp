/*
 * Turns the courseware part of the store, together with the user's membership, into one child view
 * that fills the panel. The connector maps each state through viewModelOf and passes the result to
 * build, which first reports the exposure and then replaces the current view with the one viewFor
 * makes. The last view model built is kept, so updates that stay within the content state leave
 * the existing page list alone. A tap on retry goes back to the store as an action.
 */
#include "pelk_video_paly/biz/courseware/widget/courseware_panel.h"

#include <QHBoxLayout>
#include <QLabel>

#include "pelk_video_paly/biz/ai/widgets/ai_generating_image.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/biz/courseware/widget/course_generate_guide.h"
#include "pelk_video_paly/biz/courseware/widget/course_message_view.h"
#include "pelk_video_paly/biz/courseware/widget/course_pay_guide.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_content.h"
#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {
namespace {

constexpr const char* kPanelLoadingImage = "assets/images/video_player/video_player_panel_loading.png";
constexpr const char* kPanelExceptionImage = "assets/images/video_player/video_palyer_ai_exception.png";
constexpr const char* kPanelNetworkErrorImage = "assets/images/video_player/video_palyer_ai_network_err.png";
constexpr QSize kPanelErrorImageSize{114, 114};
constexpr int kPanelLoadingImageSize = 16;
constexpr int kPanelLoadingGap = 8;
constexpr int kPanelGeneratingTextGap = 38;
constexpr int kPanelErrorTextGap = 12;

// The turning image and "数据加载中...", centred.
QWidget* panelLoadingView() {
    auto* view = new QWidget;
    auto* row = new QHBoxLayout(view);
    row->setSpacing(kPanelLoadingGap);
    // Equal stretches before the image and after the text share the spare width, which holds the
    // pair together in the middle.
    row->addStretch(1);
    auto* image = new RotateLoadingImage(QString::fromLatin1(kPanelLoadingImage), view);
    image->setObjectName(QStringLiteral("loading-image"));
    image->setFixedSize(kPanelLoadingImageSize, kPanelLoadingImageSize);
    row->addWidget(image);
    auto* text = new QLabel(QStringLiteral("数据加载中..."), view);
    text->setTextFormat(Qt::PlainText);
    text->setFont(pixelTextFont(14));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 153));
    text->setPalette(palette);
    row->addWidget(text);
    row->addStretch(1);
    return view;
}

// The dispatch is detached, so the click is reported without waiting for the retry to finish. The
// error type is the one report() uses for the same state's exposure: "1" for notNetwork, "2" for
// taskError.
void retryFromPanel(const char* errorType) {
    toolkit::detach(store().dispatch(retryCourse()));
    courseStatClick("err", {{"error_type", errorType}});
}

}  // namespace

CoursewarePanel::VM CoursewarePanel::viewModelOf(const AppState& state) {
    const auto& course = state.course;
    // Support may not be known yet; a default-constructed one then supplies the grant flag and the
    // count of rights, so the view model is always complete.
    const CourseSupport support = course.support.value_or(CourseSupport{});
    const bool svip = state.user.isSVip();
    return {.panelState = course.panelState,
            .errorTips = course.errorTips,
            .taskMsg = course.taskMsg(),
            .needGrant = support.needGrant(),
            .isSvip = svip,
            .isSvipPlus = state.user.isSVipPlus(),
            .rightCount = support.rightCount(svip)};
}

CoursewarePanel::CoursewarePanel(QWidget* parent) : QWidget(parent) {
    // Reported before the connector is attached, so the panel's own exposure comes ahead of any
    // state exposure that build sends.
    courseStatExposure("panel");
    m_vm.connect(store(), &CoursewarePanel::viewModelOf, [this](const VM& vm) { build(vm); });
}

void CoursewarePanel::report(CoursePanelState state) {
    // A state is reported on entry, not on every view model. States without an exposure are
    // remembered too: generateGuide, generating, generateGuide reports "generation" twice, since
    // generating came between.
    if (state == m_lastReported) return;
    m_lastReported = state;
    switch (state) {
        case CoursePanelState::generateGuide:
            courseStatExposure("generation");
            break;
        case CoursePanelState::content:
            courseStatExposure("display");
            break;
        case CoursePanelState::payGuide:
            courseStatExposure("payguide");
            break;
        case CoursePanelState::notSupport:
            courseStatExposure("error", {{"error_type", "0"}});
            break;
        case CoursePanelState::notNetwork:
            courseStatExposure("error", {{"error_type", "1"}});
            break;
        case CoursePanelState::taskError:
            courseStatExposure("error", {{"error_type", "2"}});
            break;
        case CoursePanelState::init:
        case CoursePanelState::generating:
        case CoursePanelState::paying:
            break;
    }
}

void CoursewarePanel::build(const VM& vm) {
    report(vm.panelState);
    // The page list keeps its place (and its following) across changes of what it shows.
    const bool same =
        m_built && m_built->panelState == vm.panelState && vm.panelState == CoursePanelState::content;
    // Stored only after the comparison above, which needs the previous view model.
    m_built = vm;
    m_shown = vm.panelState;
    // CoursewareContent is created without the view model, so keeping it through a change of, say,
    // rightCount leaves nothing in it to refresh. Every other state is rebuilt even when only one
    // field changed.
    if (same && m_view) return;
    // Deleting also clears the QPointer, and a null pointer is fine here on the first build.
    delete m_view.data();
    m_view = viewFor(vm);
    m_view->setParent(this);
    // No layout manages the view, so its geometry is set here and again in resizeEvent. A child
    // added to a visible parent stays hidden until show() is called.
    m_view->setGeometry(rect());
    m_view->show();
}

// Returns a new view without a parent; build takes it over by making it a child of the panel. The
// result is never null, which build relies on.
QWidget* CoursewarePanel::viewFor(const VM& vm) {
    switch (vm.panelState) {
        case CoursePanelState::init:
            return panelLoadingView();
        case CoursePanelState::generateGuide:
            // The second flag is true only for a user with neither of the two memberships.
            return new CourseGenerateGuide(vm.needGrant, !vm.isSvip && !vm.isSvipPlus);
        case CoursePanelState::payGuide:
        case CoursePanelState::paying:
            return new CoursePayGuide({vm.isSvip, vm.isSvipPlus, vm.rightCount},
                                      vm.panelState == CoursePanelState::paying);
        case CoursePanelState::generating: {
            const QString text = vm.taskMsg.empty() ? QStringLiteral("AI课件生成中，预计需要5-20分钟")
                                                    : QString::fromStdString(vm.taskMsg);
            return new CourseMessageView(new AiGeneratingImage, kPanelGeneratingTextGap, text);
        }
        case CoursePanelState::notSupport: {
            // Absent and empty tips are treated alike here and give way to the fixed text. The
            // taskError case below has no such replacement and shows an empty message instead.
            const std::string tips = vm.errorTips.value_or("");
            const QString text =
                tips.empty() ? QStringLiteral("当前视频暂不支持提取课件") : QString::fromStdString(tips);
            return new CourseMessageView(
                CourseMessageView::picture(QString::fromLatin1(kPanelExceptionImage), kPanelErrorImageSize),
                kPanelErrorTextGap, text);
        }
        case CoursePanelState::taskError:
            return new CourseMessageView(
                CourseMessageView::picture(QString::fromLatin1(kPanelExceptionImage), kPanelErrorImageSize),
                kPanelErrorTextGap, QString::fromStdString(vm.errorTips.value_or("")),
                QStringLiteral("重新生成"), [] { retryFromPanel("2"); });
        case CoursePanelState::notNetwork:
            return new CourseMessageView(
                CourseMessageView::picture(QString::fromLatin1(kPanelNetworkErrorImage),
                                           kPanelErrorImageSize),
                kPanelErrorTextGap, QStringLiteral("网络异常，请稍后重试"), QStringLiteral("重新生成"),
                [] { retryFromPanel("1"); });
        case CoursePanelState::content:
            return new CoursewareContent;
    }
    // Reached only for a value outside the listed states; an empty widget keeps the caller from
    // getting null.
    return new QWidget;
}

void CoursewarePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize can arrive while no view exists yet; build then applies the current size itself.
    if (m_view) m_view->setGeometry(rect());
}

}  // namespace pelk
