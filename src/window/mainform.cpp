// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainform.h"

#include "config.h"
#include "focusring.h"
#include "formaccessible.h"
#include "highlightdelegate.h"
#include "startup.h"
#include "touchscroll.h"
#include "ui_mainform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QIcon>
#include <QImageReader>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <array>

namespace {

QIcon programIcon()
{
    // Read as PNG outright: left to guess, Qt would load every image plugin to ask.
    QImageReader reader(QStringLiteral(":/icons/ocean-gulfs-32.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace

QString titleWithPublisher(const QString &publisherUrl, const QString &title)
{
    return publisherUrl.isEmpty() ? title : publisherUrl + u' ' + title;
}

MainForm::MainForm(ProgramFont programFont, QWidget *parent)
    : QWidget(parent), m_programFont(programFont), m_ui(std::make_unique<Ui::MainForm>())
{
    FormAccessible::install();
    m_ui->setupUi(this);
    setWindowTitle(titleWithPublisher(QString::fromUtf8(PublisherUrl), windowTitle()));
    // A fixed single frame: a title with a close button and nothing to minimise or maximise.
    // The form's minimum and maximum sizes are equal, so the frame can't be resized either.
    Qt::WindowFlags frame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if constexpr (FramedByPage)
        frame |= Qt::FramelessWindowHint;
    setWindowFlags(frame);

    // Screen readers name the gulf list after its heading, the label that is its buddy.
    m_ui->List1_0->setAccessibleName(m_ui->Label1_1->text());
    // The chosen gulf stays plainly marked while the keyboard is on the oceans.
    m_ui->List1_0->setItemDelegate(new HighlightDelegate(m_ui->List1_0));
    // A finger scrolls the list and the report; only a tap chooses.
    TouchScroll::enable(m_ui->List1_0);
    TouchScroll::enable(m_ui->Text1_0);

    // The button ids are the ocean numbers.
    m_ui->Option1->setId(m_ui->Option1_0, 0);
    m_ui->Option1->setId(m_ui->Option1_1, 1);
    m_ui->Option1->setId(m_ui->Option1_2, 2);
    m_ui->Option1->setId(m_ui->Option1_3, 3);

    // The keyboard's place, plain in every style and palette.
    FocusRing::attach(m_ui->Text1_0);
    FocusRing::attach(m_ui->List1_0);
    for (QAbstractButton *ocean : m_ui->Option1->buttons())
        FocusRing::attach(ocean);

    // Each click shows its finished report once; see ReportBox::Hold.
    connect(m_ui->Option1, &QButtonGroup::idClicked, this, [this](int k) {
        const ReportBox::Hold hold(*m_ui->Text1_0);
        selection::OnOceanClick(*this, m_vars, k);
    });
    // Selection changes, unlike clicks, come from the keyboard as well as the mouse.
    connect(m_ui->List1_0, &QListWidget::itemSelectionChanged, this, [this] {
        const ReportBox::Hold hold(*m_ui->Text1_0);
        selection::OnGulfClick(*this, m_vars, 0);
    });

    m_ui->Text1_0->setFocus();
}

MainForm::~MainForm() = default;

void MainForm::changeEvent(QEvent *event)
{
    // The form sets the window's font before it builds any control, so this comes before
    // the report box makes its document.
    if (event->type() == QEvent::FontChange && m_programFont == ProgramFont::FromForm) {
        m_programFont = ProgramFont::Leave;
        QApplication::setFont(font());
    }
    QWidget::changeEvent(event);
}

bool MainForm::focusNextPrevChild(bool next)
{
    // The ocean buttons are one stop, as an exclusive group is on every desktop: Tab enters
    // it at the chosen ocean, or the first before any choice, and the arrow keys move inside.
    QAbstractButton *oceans = m_ui->Option1->checkedButton();
    if (!oceans)
        oceans = m_ui->Option1->button(0);
    const std::array<QWidget *, 3> stops{m_ui->Text1_0, oceans, m_ui->List1_0};
    const QWidget *focused = focusWidget();
    std::size_t at = 0;
    if (focused && focused->parentWidget() == m_ui->Frame1)
        at = 1;
    else if (focused == m_ui->List1_0)
        at = 2;
    const std::size_t to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void MainForm::showCentred()
{
    // Nothing else centres a new window: with no window manager it would open at 0,0.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
    show();
    // The report box has the focus as the window opens, whether or not the window has the
    // keyboard yet (a page in a browser gets it only when clicked).
    m_ui->Text1_0->setFocus(Qt::ActiveWindowFocusReason);
    // The first frame doesn't need the icon, so it comes after.
    if constexpr (SetsWindowIcon)
        runAfterFirstFrame(*this, [this] { setWindowIcon(programIcon()); });
    // Ask for the keyboard, so the report box has the focus as the window opens; a window
    // manager would grant it, and without one Qt sets the input focus itself.
    activateWindow();
}

int MainForm::rowCount() const
{
    return m_ui->List1_0->count();
}

QString MainForm::rowText(selection::List list, int row) const
{
    const QListWidget *widget = list == selection::List::Gulfs ? m_ui->List1_0 : m_ui->List1_1;
    return widget->item(row)->text();
}

int MainForm::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_ui->List1_0->selectedItems();
    return selected.isEmpty() ? -1 : m_ui->List1_0->row(selected.first());
}

void MainForm::selectRow(int row)
{
    // The chosen gulf is scrolled to, and stays in view.
    TouchScroll::stop(m_ui->List1_0);
    m_ui->List1_0->setCurrentRow(row);
    m_ui->List1_0->scrollToItem(m_ui->List1_0->item(row));
}

QString MainForm::caption(int ocean) const
{
    return m_ui->Option1->button(ocean)->text();
}

void MainForm::selectButton(int ocean)
{
    m_ui->Option1->button(ocean)->setChecked(true);
}

QString MainForm::text() const
{
    return m_ui->Text1_0->text();
}

void MainForm::setText(const QString &text)
{
    m_ui->Text1_0->setText(text);
}
