/*
 * Drives a list of steps from a repeating timer, doing one phase per tick. In the Act phase it
 * posts the step's action. In the Wait phase it polls the step's shown predicate until it holds or
 * the step's limit passes. In the Settle phase it waits a few more ticks, runs the step's own
 * check plus generic checks of every visible top-level window, saves a screenshot and moves to the
 * next step. A failure or timeout logs its findings and exits the process with status 1, and after
 * the last step the quit callback is posted. The helpers below post clicks, keys and commands as
 * queued events, so they run inside whatever event loop is active, modal ones included.
 */
#include "tests/walk/walk_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

#include "core/data/database.h"

namespace walk {
namespace {

// Interval between ticks. With kSettleTicks at 4, a step settles for about 4 × 50 = 200 ms after
// the tick on which its effect showed.
constexpr int kTickMs = 50;
// Ticks between the effect and the screenshot, so every window has painted.
constexpr int kSettleTicks = 4;

// Builds a name for failure messages from the widget's object name, or its class name when it has
// none. It prefixes only the nearest named ancestor, so an unnamed QLabel inside a dialog named
// Dlg gives "Dlg/QLabel" even when further named ancestors exist.
QString Describe(const QWidget* widget) {
    QString path = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (!up->objectName().isEmpty()) return up->objectName() + "/" + path;
    return path;
}

// The characters of the text that no font of the fallback chain can draw
// (they would show as boxes).
QString MissingGlyphs(const QString& text, const QFont& font) {
    // Creates lines until the layout runs out of text, so the glyph runs cover every character.
    // Glyph index 0 is a font's missing-glyph glyph after fallback has been tried, so each one
    // counts as an undrawable character.
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 index : run.glyphIndexes())
            if (index == 0) ++missing;
    // Returns an empty string when every character has a glyph; otherwise, for example, 2 of
    // "text".
    return missing ? QString("%1 of \"%2\"").arg(missing).arg(text) : QString();
}

// Whitespace-only text draws nothing and is skipped. Otherwise at most one failure is recorded,
// naming the widget's path and quoting the text.
void CheckText(Checks& checks, const QWidget* widget, const QString& text) {
    if (text.trimmed().isEmpty()) return;
    const QString missing = MissingGlyphs(text, widget->font());
    checks.Expect(missing.isEmpty(), (Describe(widget) + ": characters drawn as boxes: " + missing).toStdString());
}

void CheckLabel(Checks& checks, const QLabel* label) {
    QString text = label->text();
    // Rich text is skipped because its markup is not drawn as written, so neither its glyphs nor
    // its width can be judged from the raw string.
    if (text.isEmpty() || Qt::mightBeRichText(text)) return;
    // A mnemonic's marker is not drawn.
    if (label->buddy()) text.replace(QRegularExpression("&(.)"), "\\1");
    CheckText(checks, label, text);
    // Wrapped labels reflow onto new lines, so only unwrapped ones are measured for cut-off text.
    if (label->wordWrap()) return;
    // The room is the contents width less the margin on both sides and any positive indent; a
    // negative indent counts as zero. Each line of a multi-line label is measured on its own, so a
    // 120-pixel line in 100 pixels of room fails with "(120 of 100 pixels)".
    const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
    const QFontMetrics metrics(label->font());
    for (const QString& line : text.split('\n')) {
        const int width = metrics.horizontalAdvance(line);
        checks.Expect(width <= room, QString("%1: text \"%2\" is cut (%3 of %4 pixels)")
                                         .arg(Describe(label), line)
                                         .arg(width)
                                         .arg(room)
                                         .toStdString());
    }
}

// Ampersands are removed before measuring because a mnemonic marker is not drawn. The style's
// contents rectangle is computed from an option filled like the button's own paint option. An icon
// adds its width plus a 4-pixel gap, so 60 px of text with a 16 px icon needs 80 px.
void CheckButton(Checks& checks, const QPushButton* button) {
    const QString text = button->text().remove('&');
    if (text.isEmpty()) return;
    CheckText(checks, button, text);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int width = QFontMetrics(button->font()).horizontalAdvance(text);
    if (!button->icon().isNull()) width += button->iconSize().width() + 4;
    checks.Expect(width <= contents.width(), QString("%1: button text \"%2\" is cut (%3 of %4 pixels)")
                                                 .arg(Describe(button), text)
                                                 .arg(width)
                                                 .arg(contents.width())
                                                 .toStdString());
}

// An icon-only tool button draws no text, so it is skipped. The icon width is added only for the
// text-beside-icon style, and the total is compared with the widget's contents rectangle rather
// than a style sub-rectangle.
void CheckToolButton(Checks& checks, const QToolButton* button) {
    const QString text = button->text().remove('&');
    if (text.isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
    CheckText(checks, button, text);
    int width = QFontMetrics(button->font()).horizontalAdvance(text);
    if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !button->icon().isNull())
        width += button->iconSize().width() + 4;
    checks.Expect(width <= button->contentsRect().width(), QString("%1: button text \"%2\" is cut (%3 of %4 pixels)")
                                                               .arg(Describe(button), text)
                                                               .arg(width)
                                                               .arg(button->contentsRect().width())
                                                               .toStdString());
}

// Checks the header text of every column, but cell text only in the first 20 rows, which bounds
// the cost on long lists. Item views are checked for missing glyphs only, not for cut-off text.
void CheckItemView(Checks& checks, const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    for (int column = 0; column < model->columnCount(); ++column)
        CheckText(checks, view, model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < qMin(model->rowCount(), 20); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            CheckText(checks, view, model->index(row, column).data().toString());
}

// A window fails when its frame geometry, title bar included, is not wholly inside the geometry of
// its own screen. The type casts below are not exclusive, so a widget matching several of the
// types is checked once per match.
void CheckWindow(Checks& checks, QWidget* window) {
    const QRect screen = window->screen()->geometry();
    checks.Expect(screen.contains(window->frameGeometry()), QString("%1 lies partly off the screen (%2,%3 %4x%5)")
                                                                .arg(Describe(window))
                                                                .arg(window->frameGeometry().x())
                                                                .arg(window->frameGeometry().y())
                                                                .arg(window->frameGeometry().width())
                                                                .arg(window->frameGeometry().height())
                                                                .toStdString());
    CheckText(checks, window, window->windowTitle());
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // isVisibleTo skips children hidden themselves or under a hidden ancestor, such as the
        // pages of inactive tabs.
        if (!child->isVisibleTo(window)) continue;
        if (auto* label = qobject_cast<QLabel*>(child)) CheckLabel(checks, label);
        if (auto* button = qobject_cast<QPushButton*>(child)) CheckButton(checks, button);
        if (auto* button = qobject_cast<QToolButton*>(child)) CheckToolButton(checks, button);
        if (auto* edit = qobject_cast<QLineEdit*>(child)) CheckText(checks, edit, edit->text());
        if (auto* view = qobject_cast<QAbstractItemView*>(child)) CheckItemView(checks, view);
        if (auto* tabs = qobject_cast<QTabBar*>(child))
            for (int i = 0; i < tabs->count(); ++i) CheckText(checks, tabs, tabs->tabText(i));
    }
}

// Xvfb runs no window manager: give the keyboard to the window a window
// manager would, the modal one or else the main window.
void ActivateLikeWindowManager() {
    // Does nothing while a visible window holds activation. Otherwise a modal widget is preferred
    // over the main window, so keys sent by Type and Press reach the dialog on top.
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) return;
    QWidget* wanted = QApplication::activeModalWidget();
    if (!wanted) wanted = WindowOf<QMainWindow>();
    if (wanted && wanted->isVisible()) wanted->activateWindow();
}

}  // namespace

// Collects the message instead of stopping, so one step reports everything it found wrong at once.
void Checks::Expect(bool ok, const std::string& what) {
    if (!ok) failures_.push_back(what);
}

// The artefact directory and its parents are created up front so log writes and screenshots can
// land there. The timer is only configured here; Start runs it.
Driver::Driver(std::vector<Step> steps, std::function<void()> quit, QString artefacts)
    : steps_(std::move(steps)), quit_(std::move(quit)), artefacts_(std::move(artefacts)) {
    QDir().mkpath(artefacts_);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &Driver::Tick);
}

// The walk clock times the whole run for the final pass or fail line.
void Driver::Start() {
    walkClock_.start();
    Log("walk: " + std::to_string(steps_.size()) + " steps");
    timer_.start();
}

// Each line goes to standard output, flushed at once so it survives _Exit. It is also appended to
// walk.log by reopening the file for every line; a failure to open the file is ignored.
void Driver::Log(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    QFile file(artefacts_ + "/walk.log");
    if (file.open(QIODevice::Append | QIODevice::Text)) file.write((line + "\n").c_str());
}

// Runs once per timer tick. current_ and phase_ form the state machine, and each tick does at most
// one phase's work before returning.
void Driver::Tick() {
    // All steps passed. The quit callback is posted rather than called, so it runs after this tick
    // has returned.
    if (current_ >= steps_.size()) {
        timer_.stop();
        Log("walk passed: " + std::to_string(steps_.size()) + " steps in " + std::to_string(walkClock_.elapsed()) +
            " ms; quitting");
        QTimer::singleShot(0, this, quit_);
        return;
    }
    const Step& step = steps_[current_];
    // Runs before every phase, so keys a step posts reach the window a window manager would have
    // activated.
    ActivateLikeWindowManager();
    switch (phase_) {
        case Phase::Act:
            // The step number is padded to two digits, for example "step 07 chart", matching the
            // screenshot names.
            Log(QString("step %1 %2").arg(current_ + 1, 2, 10, QChar('0')).arg(step.name.c_str()).toStdString());
            stepClock_.start();
            phase_ = Phase::Wait;
            // phase_ is set to Wait before the action is posted, so a modal loop the action
            // starts, which keeps this timer ticking, does not post the action again.
            if (step.act) QTimer::singleShot(0, this, step.act);
            return;
        case Phase::Wait:
            // A step without a shown predicate goes straight to Settle. The limit counts from the
            // Act tick, so with the default 10000 ms the step fails on the first Wait tick after
            // 10 s, roughly 200 ticks in.
            if (!step.shown || step.shown()) {
                phase_ = Phase::Settle;
                settleTicks_ = 0;
            } else if (stepClock_.elapsed() > step.limitMs) {
                Finish({"the effect did not show within " + std::to_string(step.limitMs) + " ms"}, true);
            }
            return;
        case Phase::Settle: {
            // Every window checked as the user sees it: inside the screen,
            // no text drawn as boxes, no single-line text cut off.
            if (++settleTicks_ < kSettleTicks) return;
            Checks checks;
            if (step.check) step.check(checks);
            // The generic checks run on every visible top-level window, after the step's own
            // check.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible()) CheckWindow(checks, window);
            // A visible QMessageBox with the object name MessageBox fails every step, and its text
            // is quoted in the failure.
            if (auto* box = qobject_cast<QMessageBox*>(Window("MessageBox")))
                checks.Expect(false, "an unexpected message box: " + box->text().toStdString());
            // For example artefacts/07-chart.png; the padded number makes the files sort in walk
            // order.
            const QString shot = QString("%1/%2-%3.png")
                                     .arg(artefacts_)
                                     .arg(current_ + 1, 2, 10, QChar('0'))
                                     .arg(QString::fromStdString(step.name));
            // grabWindow(0) captures the whole primary screen, so overlapping dialogs appear as
            // the user would see them.
            QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
            Log(QString("  %1 ms, %2").arg(stepClock_.elapsed()).arg(shot).toStdString());
            // Finish never returns, so only a step without failures advances to the next step's
            // Act phase.
            if (!checks.Failures().empty()) return Finish(checks.Failures(), false);
            ++current_;
            phase_ = Phase::Act;
            return;
        }
    }
}

// Stops the timer first so no further tick runs during logging. A timeout also saves a
// "-timed-out" screenshot, because the Settle phase that saves the regular one was never reached.
// The process then ends through _Exit, which skips static destructors and Qt's shutdown, after all
// C streams are flushed.
void Driver::Finish(const std::vector<std::string>& failures, bool timedOut) {
    timer_.stop();
    const Step& step = steps_[current_];
    for (const std::string& failure : failures) Log("  FAILED: " + failure);
    if (timedOut)
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString("%1/%2-%3-timed-out.png").arg(artefacts_).arg(current_ + 1).arg(step.name.c_str()));
    Log("walk failed at step " + std::to_string(current_ + 1) + " " + step.name + " after " +
        std::to_string(walkClock_.elapsed()) + " ms");
    // The windows may be in any state, a modal loop among them: end here.
    std::fflush(nullptr);
    std::_Exit(1);
}

// Only visible windows count, so a hidden but still existing dialog reads as absent. The shown
// predicates rely on this to detect a window closing.
QWidget* Window(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == name) return window;
    return nullptr;
}

// The QPointer lets the posted click skip a widget that was deleted before the event ran; a null
// widget is skipped too. The click lands at the widget's centre.
void Click(QWidget* widget) {
    QPointer<QWidget> target(widget);
    QTimer::singleShot(0, [target] {
        if (target) QTest::mouseClick(target, Qt::LeftButton);
    });
}

// Key i is sent i × 40 ms after the call, so six keys span 0 to 200 ms. Each key goes to whichever
// widget has focus when it fires, and it is dropped when no widget has focus.
void Type(const QString& text) {
    // At a typist's pace: each key reaches the window that has the keyboard
    // by then, so a window the first key opens gets the rest.
    constexpr int kKeyGapMs = 40;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i].toLatin1();
        QTimer::singleShot(i * kKeyGapMs, [c] {
            if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, c);
        });
    }
}

// The int holds a Qt::Key value. It is sent once, from a posted event, to the widget that has
// focus at that moment.
void Press(int key) {
    QTimer::singleShot(0, [key] {
        if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, Qt::Key(key));
    });
}

// The action is looked up by object name under the main window only when the posted event runs. A
// missing or disabled action is skipped silently, and the step's shown predicate then times out.
void Command(const QString& actionName) {
    QTimer::singleShot(0, [actionName] {
        auto* frame = WindowOf<QMainWindow>();
        QAction* action = frame ? frame->findChild<QAction*>(actionName) : nullptr;
        if (action && action->isEnabled()) action->trigger();
    });
}

// Returns the first column of the first row as text. The result is empty when the query fails,
// returns no row or column, or the value is NULL. Callers compare strings, for example "6" for a
// COUNT(*).
std::string Scalar(const std::string& sql) {
    const auto rows = g_Database.QueryText(sql);
    if (!rows || rows->empty() || rows->front().empty() || !rows->front().front()) return {};
    return *rows->front().front();
}

}  // namespace walk
