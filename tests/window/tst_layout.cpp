// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window as laid out at 96 dpi, on the offscreen platform: frame, geometry, colours,
// font, icon, focus order and keyboard use.

#include "config.h"
#include "expected.h"
#include "reportbox.h"
#include "shownform.h"
#include "startup.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clientAreaIsFixed();
    void frameHasNoMinimiseOrMaximise();
    void opensCentred();
    void titleWithPublisher_data();
    void titleWithPublisher();
    void iconIs32Pixels();
    void geometry_data();
    void geometry();
    void controlsLieApartInsideTheWindow();
    void colours_data();
    void colours();
    void textContrast_data();
    void textContrast();
    void listAndBoxFollowTheDesktop();
    void chosenGulfStandsOut_data();
    void chosenGulfStandsOut();
    void focusStandsOut_data();
    void focusStandsOut();
    void clickShowsNoFocusRing_data();
    void clickShowsNoFocusRing();
    void fontIsInheritedFromTheWindow();
    void onlyTheRightControlsShow();
    void noCaptionIsClipped();
    void tabOrder();
    void tabEntersTheOceansAtTheChosenOne();
    void arrowsChooseBeforeAnyChoice();
    void reportBoxCantBeEdited_data();
    void reportBoxCantBeEdited();
    void reportBoxScrollsByKeyboard();
    void pageKeysInGulfList_data();
    void pageKeysInGulfList();

private:
    template <typename T = QWidget> T *child(const char *name) const
    {
        T *widget = m_form->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    static QStringList focusPath(Qt::Key key, int steps);

    std::unique_ptr<MainForm> m_form;
    // The desktop's own palette, as the program started with it.
    QPalette m_desktop;
};

void TestLayout::initTestCase()
{
    m_desktop = QApplication::palette();
}

void TestLayout::init()
{
    m_form = showForm();
    QVERIFY(m_form);
}

void TestLayout::cleanup()
{
    m_form.reset();
}

void TestLayout::clientAreaIsFixed()
{
    QCOMPARE(m_form->size(), QSize(464, 392));
    QCOMPARE(m_form->minimumSize(), QSize(464, 392));
    QCOMPARE(m_form->maximumSize(), QSize(464, 392));
}

void TestLayout::frameHasNoMinimiseOrMaximise()
{
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void TestLayout::opensCentred()
{
    const QRect screen = m_form->screen()->availableGeometry();
    QCOMPARE(m_form->geometry().center(), screen.center());
}

void TestLayout::titleWithPublisher_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::newRow("none") << QString() << expected::title;
    QTest::newRow("address") << u"https://example.org"_s
                             << u"https://example.org "_s + expected::title;
}

void TestLayout::titleWithPublisher()
{
    QFETCH(QString, address);
    QFETCH(QString, title);
    QCOMPARE(::titleWithPublisher(address, expected::title), title);
}

void TestLayout::iconIs32Pixels()
{
    if (!SetsWindowIcon) {
        // The exe's own icon, in all its sizes, is the window's (test_exe.py reads it back):
        // none is set over it, not once the first frame's work is done either.
        bool done = false;
        runAfterFirstFrame(*m_form, [&done] {
            // Behind whatever the form queued for after its first frame.
            QMetaObject::invokeMethod(
                qApp, [&done] { done = true; }, Qt::QueuedConnection);
        });
        m_form->repaint();
        QTRY_VERIFY(done);
        QVERIFY(m_form->windowIcon().isNull());
        return;
    }
    // It is set once the first frame is out.
    QTRY_VERIFY(!m_form->windowIcon().isNull());
    const QIcon icon = m_form->windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
}

void TestLayout::geometry_data()
{
    // The classic form's rectangles, in pixels at 96 dpi: these catch a control that Designer,
    // a layout or a style moved or resized, which the relations alone would let pass.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    // The option buttons lie inside the frame.
    QTest::newRow("Label1_0") << u"Label1_0"_s << QRect(112, 0, 257, 25);
    QTest::newRow("Frame1") << u"Frame1"_s << QRect(8, 40, 193, 113);
    QTest::newRow("Option1_0") << u"Option1_0"_s << QRect(8, 20, 177, 20);
    QTest::newRow("Option1_1") << u"Option1_1"_s << QRect(8, 40, 177, 20);
    QTest::newRow("Option1_2") << u"Option1_2"_s << QRect(8, 60, 177, 20);
    QTest::newRow("Option1_3") << u"Option1_3"_s << QRect(8, 80, 177, 20);
    QTest::newRow("Label1_1") << u"Label1_1"_s << QRect(264, 40, 153, 25);
    QTest::newRow("List1_0") << u"List1_0"_s << QRect(264, 64, 153, 137);
    QTest::newRow("List1_1") << u"List1_1"_s << QRect(216, 80, 33, 61);
    QTest::newRow("Text1_0") << u"Text1_0"_s << QRect(8, 216, 449, 169);
}

void TestLayout::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    const QWidget *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
    const QString container = name.startsWith(u"Option1"_s) ? u"Frame1"_s : u"MainForm"_s;
    QCOMPARE(widget->parentWidget()->objectName(), container);
}

void TestLayout::controlsLieApartInsideTheWindow()
{
    // What any form must keep, whatever its numbers: every shown control wholly inside the
    // window, none over another (the classic form sets the gulf heading's bottom edge one
    // pixel over the list's top), the ocean buttons inside the frame below its caption.
    QList<const QWidget *> shown;
    for (const QWidget *widget : m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (widget->isVisible())
            shown << widget;
    }
    QVERIFY(shown.size() >= 5);
    for (const QWidget *widget : shown) {
        QVERIFY2(m_form->rect().contains(widget->geometry()), qPrintable(widget->objectName()));
        for (const QWidget *other : shown) {
            const QRect both = widget->geometry().intersected(other->geometry());
            QVERIFY2(widget == other || both.width() <= 1 || both.height() <= 1,
                     qPrintable(widget->objectName() + u" over "_s + other->objectName()));
        }
    }
    auto *frame = child<QGroupBox>("Frame1");
    const int caption = frame->fontMetrics().height();
    QRect last;
    for (int k = 0; k < 4; ++k) {
        const QRect button = child(qPrintable(u"Option1_%1"_s.arg(k)))->geometry();
        QVERIFY2(frame->rect().contains(button) && button.top() >= caption, QByteArray::number(k));
        QVERIFY(last.isNull() || button.top() > last.bottom()); // stacked in ocean order
        last = button;
    }
}

void TestLayout::colours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QPoint>("spot"); // a point of plain background, in the control
    const QColor window(192, 192, 255), heading(255, 192, 128), ocean(128, 128, 255);
    QTest::newRow("window") << u"MainForm"_s << window << QPoint(230, 205);
    // Inside the frame, where a style could shade a group box's background.
    QTest::newRow("Frame1") << u"Frame1"_s << window << QPoint(100, 108);
    QTest::newRow("Label1_0") << u"Label1_0"_s << heading << QPoint(3, 3);
    QTest::newRow("Label1_1") << u"Label1_1"_s << heading << QPoint(150, 22);
    for (int k = 0; k < 4; ++k) {
        const QString name = u"Option1_%1"_s.arg(k);
        // The far end of the bar, past every caption.
        QTest::newRow(qPrintable(name)) << name << ocean << QPoint(174, 10);
    }
}

void TestLayout::colours()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    QFETCH(QPoint, spot);
    QWidget *widget = name == u"MainForm"_s ? m_form.get() : m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->palette().color(widget->backgroundRole()), colour);
    // And it is exactly what the screen shows there.
    const QColor shown = m_form->grab().toImage().pixelColor(widget->mapTo(m_form.get(), spot));
    QCOMPARE(shown.name(), colour.name());
}

namespace {

// The contrast ratio of two colours as WCAG 2 defines it: 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A palette as a dark desktop gives it (light text on dark grey).
QPalette darkPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53), text(238, 238, 236), base(36, 36, 36);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Light, QColor(90, 90, 90));
        dark.setColor(group, QPalette::Midlight, QColor(70, 70, 70));
        dark.setColor(group, QPalette::Mid, QColor(45, 45, 45));
        dark.setColor(group, QPalette::Dark, QColor(30, 30, 30));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Highlight, QColor(53, 132, 228));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return dark;
}

// The desktop's palette for the length of a test.
class DesktopPalette
{
public:
    explicit DesktopPalette(const QPalette &palette) : m_before(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~DesktopPalette() { QApplication::setPalette(m_before); }
    DesktopPalette(const DesktopPalette &) = delete;
    DesktopPalette &operator=(const DesktopPalette &) = delete;

private:
    QPalette m_before;
};

// The program's style for the length of a test.
class DesktopStyle
{
public:
    explicit DesktopStyle(const QString &name) : m_before(QApplication::style()->name())
    {
        QApplication::setStyle(name);
    }
    ~DesktopStyle() { QApplication::setStyle(m_before); }
    DesktopStyle(const DesktopStyle &) = delete;
    DesktopStyle &operator=(const DesktopStyle &) = delete;

private:
    QString m_before;
};

// The styles the program is shown in: this platform's own (windowsvista on Windows, Fusion
// on Linux), and Fusion, the browser's.
QStringList styles()
{
    QStringList names{QApplication::style()->name().toLower()};
    if (!names.contains(u"fusion"_s) && QStyleFactory::keys().contains(u"Fusion"_s))
        names << u"fusion"_s;
    return names;
}

} // namespace

void TestLayout::textContrast_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("name");
    for (const bool dark : {false, true}) {
        for (const char *name :
             {"Label1_0", "Label1_1", "Frame1", "Option1_0", "Option1_1", "Option1_2", "Option1_3"})
            QTest::addRow("%s %s", dark ? "dark" : "light", name)
                << dark << QString::fromLatin1(name);
    }
}

void TestLayout::textContrast()
{
    QFETCH(bool, dark);
    QFETCH(QString, name);
    // The form fixes the backgrounds behind its texts, so it must fix the texts' colour too:
    // measured on the painted pixels, under the desktop's light or dark palette.
    const DesktopPalette desktop(dark ? darkPalette() : QApplication::style()->standardPalette());
    m_form = showForm();
    QVERIFY(m_form);
    QWidget *control = child(qPrintable(name));
    QRect textArea = control->rect();
    QColor background = control->palette().color(control->backgroundRole());
    if (name == u"Frame1"_s) {
        // The caption, set into the frame's top edge.
        const QString caption = qobject_cast<QGroupBox *>(control)->title();
        textArea = QRect(8, 0, control->fontMetrics().horizontalAdvance(caption) + 4,
                         control->fontMetrics().height());
    } else if (auto *button = qobject_cast<QRadioButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        textArea = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    }
    QCOMPARE(background, name.startsWith(u"Label"_s) ? QColor(255, 192, 128)
                         : name == u"Frame1"_s       ? QColor(192, 192, 255)
                                                     : QColor(128, 128, 255));
    const QImage shown = m_form->grab().toImage();
    const QPoint origin = control->mapTo(m_form.get(), QPoint(0, 0));
    double best = 1;
    for (int y = textArea.top(); y <= textArea.bottom(); ++y) {
        for (int x = textArea.left(); x <= textArea.right(); ++x)
            best = std::max(best, contrast(shown.pixelColor(origin + QPoint(x, y)), background));
    }
    qInfo("%s: %.2f : 1", qPrintable(name), best);
    QVERIFY2(best >= 4.5, qPrintable(u"%1 : 1"_s.arg(best, 0, 'f', 2)));
}

void TestLayout::listAndBoxFollowTheDesktop()
{
    // The list and the report box keep the desktop's colours, the same in both.
    const QPalette dark = darkPalette();
    const DesktopPalette desktop(dark);
    m_form = showForm();
    QVERIFY(m_form);
    const QImage shown = m_form->grab().toImage();
    auto *list = child<QListWidget>("List1_0");
    auto *box = child<ReportBox>("Text1_0");
    const QPoint listSpot = list->viewport()->mapTo(
        m_form.get(), list->viewport()->rect().bottomLeft() + QPoint(2, -2));
    const QPoint boxSpot =
        box->viewport()->mapTo(m_form.get(), box->viewport()->rect().bottomRight() - QPoint(2, 2));
    QCOMPARE(shown.pixelColor(listSpot), dark.color(QPalette::Base));
    QCOMPARE(shown.pixelColor(boxSpot), dark.color(QPalette::Base));
    QCOMPARE(list->palette().color(QPalette::Text), dark.color(QPalette::Text));
    QCOMPARE(box->palette().color(QPalette::Text), dark.color(QPalette::Text));
}

namespace {

// The colour most pixels of an area have: an area's background, whatever is written on it.
QColor commonest(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return most == counts.cend() ? QColor() : QColor(most.key());
}

} // namespace

void TestLayout::chosenGulfStandsOut_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("listFocused");
    for (const QString &style : styles()) {
        for (const bool dark : {false, true}) {
            for (const bool listFocused : {false, true})
                QTest::addRow("%s, %s, list %s", qPrintable(style), dark ? "dark" : "desktop",
                              listFocused ? "focused" : "not focused")
                    << style << dark << listFocused;
        }
    }
}

void TestLayout::chosenGulfStandsOut()
{
    QFETCH(QString, style);
    QFETCH(bool, dark);
    QFETCH(bool, listFocused);
    // An ocean's choice shows in the list while the keyboard stays on the ocean: the chosen
    // gulf must stand out as plainly as when the list has the focus, measured on the pixels,
    // in each style and in a light and a dark palette.
    const DesktopStyle shownIn(style);
    const DesktopPalette desktop(dark ? darkPalette() : m_desktop);
    m_form = showForm();
    QVERIFY(m_form);
    auto *list = child<QListWidget>("List1_0");
    QTest::mouseClick(child("Option1_3"), Qt::LeftButton);
    const int row = expected::lastGulfRow.at(3);
    QCOMPARE(list->currentRow(), row);
    // Focused from the keyboard, as styles mark a focus only then.
    if (listFocused)
        list->setFocus(Qt::TabFocusReason);
    else
        child("Text1_0")->setFocus(Qt::TabFocusReason);
    QCOMPARE(list->hasFocus(), listFocused);

    const QImage shown = m_form->grab().toImage();
    auto onForm = [&](const QRect &rect) {
        const QRect inside = rect.intersected(list->viewport()->rect());
        return QRect(list->viewport()->mapTo(m_form.get(), inside.topLeft()), inside.size());
    };
    // The chosen row and the one above it, which is not chosen.
    const QRect chosen = onForm(list->visualItemRect(list->item(row)));
    const QRect other = onForm(list->visualItemRect(list->item(row - 1)));
    QVERIFY(!chosen.isEmpty() && !other.isEmpty());
    const QColor highlight = commonest(shown, chosen.adjusted(0, 1, 0, -1));
    const QColor background = commonest(shown, other.adjusted(0, 1, 0, -1));
    // The text, clear of the list's frame along the edges.
    const QRect letters = chosen.adjusted(3, 3, -3, -3);
    double text = 1;
    for (int y = letters.top(); y <= letters.bottom(); ++y) {
        for (int x = letters.left(); x <= letters.right(); ++x)
            text = std::max(text, contrast(shown.pixelColor(x, y), highlight));
    }
    const double mark = contrast(highlight, background);
    qInfo("%s on %s: highlight %s on %s %.2f : 1, its text %.2f : 1",
          qPrintable(QApplication::style()->name()), QTest::currentDataTag(),
          qPrintable(highlight.name()), qPrintable(background.name()), mark, text);
    // Against the list, as much as a control's parts need (WCAG's 3 : 1); the text as much as
    // any text needs (4.5 : 1).
    QVERIFY2(mark >= 3, qPrintable(u"%1 : 1"_s.arg(mark, 0, 'f', 2)));
    QVERIFY2(text >= 4.5, qPrintable(u"%1 : 1"_s.arg(text, 0, 'f', 2)));
}

void TestLayout::focusStandsOut_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("name");
    for (const QString &style : styles()) {
        for (const bool dark : {false, true}) {
            for (const char *name : {"Option1_0", "Option1_3", "List1_0", "Text1_0"})
                QTest::addRow("%s, %s, %s", qPrintable(style), dark ? "dark" : "desktop", name)
                    << style << dark << QString::fromLatin1(name);
        }
    }
}

void TestLayout::focusStandsOut()
{
    QFETCH(QString, style);
    QFETCH(bool, dark);
    QFETCH(QString, name);
    // The keyboard's focus must be plain to see (WCAG 2.2): measured on the pixels that change
    // as the control takes the focus from the keyboard, which must change by at least 3 : 1
    // over as much as a 2-pixel line round the control, and stand out by 3 : 1 against the
    // colours round them.
    const DesktopStyle shownIn(style);
    const DesktopPalette desktop(dark ? darkPalette() : m_desktop);
    m_form = showForm();
    QVERIFY(m_form);
    // The caret stays on, not blinking, while the report box has the focus.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restoreFlash =
        qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    // An ocean chosen first, so that the list has a chosen row too.
    QTest::mouseClick(child("Option1_3"), Qt::LeftButton);
    QWidget *control = child(qPrintable(name));
    QWidget *elsewhere = child(name == u"Text1_0"_s ? "List1_0" : "Text1_0");
    elsewhere->setFocus(Qt::TabFocusReason);
    QVERIFY(!control->hasFocus());
    const QImage before = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    control->setFocus(Qt::TabFocusReason);
    QVERIFY(control->hasFocus());
    const QImage after = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(after.size(), before.size());

    // The control and a little round it: a mark round its outside, and what lies beyond.
    const QRect rect(control->mapTo(m_form.get(), QPoint(0, 0)), control->size());
    const QRect area = rect.adjusted(-4, -4, 4, 4).intersected(after.rect());
    auto changed = [&](int x, int y) { return before.pixel(x, y) != after.pixel(x, y); };
    auto change = [&](int x, int y) {
        return contrast(QColor(before.pixel(x, y)), QColor(after.pixel(x, y)));
    };
    int marked = 0;
    double strongest = 1;
    // Each unchanged colour beside the mark, how often, and the least the mark stands out
    // against it.
    QHash<QRgb, int> besideCount;
    QHash<QRgb, double> besideLeast;
    int beside = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!changed(x, y))
                continue;
            strongest = std::max(strongest, change(x, y));
            if (change(x, y) < 3)
                continue;
            ++marked;
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint next = QPoint(x, y) + step;
                if (!area.contains(next) || changed(next.x(), next.y()))
                    continue;
                const QRgb colour = after.pixel(next);
                const double against = contrast(QColor(after.pixel(x, y)), QColor(colour));
                ++beside;
                ++besideCount[colour];
                besideLeast[colour] = std::min(besideLeast.value(colour, 21), against);
            }
        }
    }
    // The colours round the mark: each that borders at least a tenth of it.
    double least = 21;
    QStringList round;
    for (auto it = besideCount.cbegin(); it != besideCount.cend(); ++it) {
        if (it.value() * 10 < beside)
            continue;
        least = std::min(least, besideLeast.value(it.key()));
        round << QColor(it.key()).name();
    }
    // A 2-pixel line round the control, inside its outermost pixels, which the style may
    // already draw in the ring's colour (a frame, the radio's indicator).
    const int line =
        (rect.width() - 2) * (rect.height() - 2) - (rect.width() - 6) * (rect.height() - 6);
    qInfo("%s: the strongest change %.2f : 1; %d pixels changed by 3 : 1 or more, a 2-pixel "
          "line round it %d; against %s round it %.2f : 1",
          QTest::currentDataTag(), strongest, marked, line, qPrintable(round.join(u", "_s)),
          round.isEmpty() ? 1.0 : least);
    QVERIFY2(marked >= line, qPrintable(u"%1 of %2 pixels"_s.arg(marked).arg(line)));
    QVERIFY(!round.isEmpty());
    QVERIFY2(least >= 3, qPrintable(u"%1 : 1"_s.arg(least, 0, 'f', 2)));
}

void TestLayout::clickShowsNoFocusRing_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("name");
    for (const QString &style : styles()) {
        for (const char *name : {"Option1_3", "List1_0", "Text1_0"})
            QTest::addRow("%s, %s", qPrintable(style), name) << style << QString::fromLatin1(name);
    }
}

void TestLayout::clickShowsNoFocusRing()
{
    QFETCH(QString, style);
    QFETCH(QString, name);
    // As in a browser, a click puts the focus on a control without its ring, even when the
    // keyboard was in use just before; the first key pressed there shows it. Measured along
    // the control's edge, 2 pixels either side, where a ring lies.
    const DesktopStyle shownIn(style);
    m_form = showForm();
    QVERIFY(m_form);
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restoreFlash =
        qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    QTest::mouseClick(child("Option1_3"), Qt::LeftButton);
    auto *list = child<QListWidget>("List1_0");
    const int row = list->currentRow();
    QCOMPARE(row, expected::lastGulfRow.at(3));
    QWidget *control = child(qPrintable(name));
    child(name == u"Text1_0"_s ? "List1_0" : "Text1_0")->setFocus(Qt::TabFocusReason);
    QVERIFY(!control->hasFocus());
    const QImage before = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // Where a click changes nothing else: the chosen ocean, the chosen gulf, the report's
    // middle.
    if (name == u"List1_0"_s)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    else if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, area->viewport()->rect().center());
    else
        QTest::mouseClick(control, Qt::LeftButton);
    QVERIFY(control->hasFocus());
    QCOMPARE(list->currentRow(), row);
    const QImage clicked = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::keyClick(control, Qt::Key_Shift);
    QVERIFY(control->hasFocus());
    const QImage keyed = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QRect rect(control->mapTo(m_form.get(), QPoint(0, 0)), control->size());
    const QRegion edge = QRegion(rect.adjusted(-2, -2, 2, 2)) - rect.adjusted(2, 2, -2, -2);
    auto marked = [&](const QImage &after) {
        int count = 0;
        for (const QRect &part : edge) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x)
                    count += contrast(QColor(before.pixel(x, y)), QColor(after.pixel(x, y))) >= 3;
            }
        }
        return count;
    };
    const int line =
        (rect.width() - 2) * (rect.height() - 2) - (rect.width() - 6) * (rect.height() - 6);
    const int byClick = marked(clicked), byKey = marked(keyed);
    qInfo("%s: pixels of its edge changed by 3 : 1 or more after a click %d, after a key %d",
          QTest::currentDataTag(), byClick, byKey);
    QCOMPARE(byClick, 0);
    QVERIFY2(byKey >= line, qPrintable(u"%1 of %2 pixels"_s.arg(byKey).arg(line)));
}

void TestLayout::fontIsInheritedFromTheWindow()
{
    const QFont font = m_form->font();
    QCOMPARE(font.family(), u"Times New Roman"_s);
    QCOMPARE(font.pointSize(), 12);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic());
    const QList<QWidget *> controls = m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QVERIFY(controls.size() >= 6);
    for (const QWidget *control : m_form->findChildren<QWidget *>()) {
        QVERIFY2(!control->testAttribute(Qt::WA_SetFont), qPrintable(control->objectName()));
        QCOMPARE(control->font(), font);
    }
    // Where Times New Roman is missing, a serif with Cyrillic letters stands in.
    const QFontInfo shown(font);
    QVERIFY2(shown.family() == u"Times New Roman"_s || shown.family() == u"Liberation Serif"_s,
             qPrintable(shown.family()));
    QVERIFY(QFontMetrics(font).inFont(u'ж'));
}

void TestLayout::noCaptionIsClipped()
{
    for (const char *name :
         {"Label1_0", "Label1_1", "Option1_0", "Option1_1", "Option1_2", "Option1_3"}) {
        const QWidget *control = child(name);
        QVERIFY2(control->sizeHint().width() <= control->width(), name);
        // The style asks for a margin round the focus frame; the letters themselves fit.
        QVERIFY2(control->fontMetrics().height() <= control->height(), name);
    }
    auto *list = child<QListWidget>("List1_0");
    for (int row = 0; row < list->count(); ++row) {
        const QString text = list->item(row)->text();
        QVERIFY2(list->visualItemRect(list->item(row)).width() <= list->viewport()->width(),
                 qPrintable(text));
        QVERIFY2(list->fontMetrics().horizontalAdvance(text) < list->viewport()->width(),
                 qPrintable(text));
    }
}

void TestLayout::onlyTheRightControlsShow()
{
    QStringList shown;
    for (const QWidget *widget : m_form->findChildren<QWidget *>()) {
        if (widget->isVisible() && !widget->objectName().isEmpty() &&
            !widget->objectName().startsWith(u"qt_"_s))
            shown << widget->objectName();
    }
    shown.sort();
    QCOMPARE(shown,
             QStringList({u"Frame1"_s, u"Label1_0"_s, u"Label1_1"_s, u"List1_0"_s, u"Option1_0"_s,
                          u"Option1_1"_s, u"Option1_2"_s, u"Option1_3"_s, u"Text1_0"_s}));
}

QStringList TestLayout::focusPath(Qt::Key key, int steps)
{
    QStringList path;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        path << QApplication::focusWidget()->objectName();
    }
    return path;
}

void TestLayout::tabOrder()
{
    QCOMPARE(QApplication::focusWidget(), child("Text1_0"));
    // The ocean buttons are one stop, as an exclusive group is; arrows move inside it.
    QCOMPARE(focusPath(Qt::Key_Tab, 3), QStringList({u"Option1_0"_s, u"List1_0"_s, u"Text1_0"_s}));
    QCOMPARE(focusPath(Qt::Key_Backtab, 3),
             QStringList({u"List1_0"_s, u"Option1_0"_s, u"Text1_0"_s}));
    // Moving the focus chooses nothing.
    QCOMPARE(child<ReportBox>("Text1_0")->text().count(u"\r\n"_s), 14);
    QCOMPARE(child<QListWidget>("List1_0")->selectedItems().size(), 0);
    QCOMPARE(m_form->findChild<QButtonGroup *>("Option1")->checkedId(), -1);
}

void TestLayout::arrowsChooseBeforeAnyChoice()
{
    // The keyboard's way in before any choice: Tab enters the group at the first ocean, and
    // Down chooses from there (the desktop and web tests take it with real keys).
    QTest::keyClick(child("Text1_0"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child("Option1_0"));
    QTest::keyClick(child("Option1_0"), Qt::Key_Down);
    auto *group = m_form->findChild<QButtonGroup *>("Option1");
    QCOMPARE(group->checkedId(), 1);
    QCOMPARE(QApplication::focusWidget(), child("Option1_1"));
    QCOMPARE(child<ReportBox>("Text1_0")->text(), expected::reports.at(1));
    QTest::keyClick(child("Option1_1"), Qt::Key_Up);
    QCOMPARE(group->checkedId(), 0);
}

void TestLayout::tabEntersTheOceansAtTheChosenOne()
{
    // Chosen by the mouse, then by a gulf of another ocean, with the focus elsewhere.
    QTest::mouseClick(child("Option1_3"), Qt::LeftButton);
    child("Text1_0")->setFocus();
    QCOMPARE(focusPath(Qt::Key_Tab, 2), QStringList({u"Option1_3"_s, u"List1_0"_s}));
    const int ocean = expected::oceanOf(0);
    QVERIFY(ocean != 3);
    QTest::keyClick(child("List1_0"), Qt::Key_Home); // the first gulf, of another ocean
    QCOMPARE(focusPath(Qt::Key_Backtab, 1), QStringList({u"Option1_%1"_s.arg(ocean)}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(m_form->findChild<QButtonGroup *>("Option1")->checkedId(), ocean + 1);
}

void TestLayout::reportBoxCantBeEdited_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("letter") << QKeySequence(Qt::Key_A);
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete);
    QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace);
    QTest::newRow("Enter") << QKeySequence(Qt::Key_Return);
    QTest::newRow("Ctrl+Backspace") << QKeySequence(Qt::ControlModifier | Qt::Key_Backspace);
    QTest::newRow("Ctrl+Delete") << QKeySequence(Qt::ControlModifier | Qt::Key_Delete);
    QTest::newRow("cut") << QKeySequence(QKeySequence::Cut);
    QTest::newRow("paste") << QKeySequence(QKeySequence::Paste);
}

void TestLayout::reportBoxCantBeEdited()
{
    // Each editing key and shortcut alone, ReportBox's own text and the document shown both
    // checked; the desktop test sends them as real X keys, the web test as the browser's input.
    QFETCH(QKeySequence, keys);
    auto *box = child<ReportBox>("Text1_0");
    // Something to paste, which an editable box would take in.
    QGuiApplication::clipboard()->setText(u"Залив"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"Залив"_s);
    const QString before = box->text();
    const QString document = box->toPlainText();
    box->setFocus();
    box->selectAll();
    QTest::keySequence(box, keys);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), before);
    QCOMPARE(box->toPlainText(), document);
}

void TestLayout::reportBoxScrollsByKeyboard()
{
    auto *box = child<ReportBox>("Text1_0");
    QScrollBar *bar = box->verticalScrollBar();
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(bar->maximum() > 0); // the start text is longer than the box
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(box, Qt::Key_PageDown);
    QVERIFY(bar->value() > 0);
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
}

void TestLayout::pageKeysInGulfList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("down");
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << true;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << false;
}

void TestLayout::pageKeysInGulfList()
{
    QFETCH(int, key);
    QFETCH(bool, down);
    auto *list = child<QListWidget>("List1_0");
    auto *box = child<ReportBox>("Text1_0");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, down ? Qt::Key_Home : Qt::Key_End);
    const int from = list->currentRow();
    QTest::keyClick(list, Qt::Key(key));
    const int to = list->currentRow();
    QVERIFY2(down ? to > from + 1 : to < from - 1, qPrintable(u"%1 -> %2"_s.arg(from).arg(to)));
    QVERIFY(list->item(to)->isSelected());
    // The gulf's ocean and report follow the page key.
    auto *group = m_form->findChild<QButtonGroup *>("Option1");
    const int ocean = group->checkedId();
    QVERIFY(ocean >= 0);
    QVERIFY(box->text().startsWith(u"Посочен океан: "_s + group->button(ocean)->text()));
    QVERIFY(box->text().contains(u"\r\n"_s + list->item(to)->text() + u"\r\n"_s));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
