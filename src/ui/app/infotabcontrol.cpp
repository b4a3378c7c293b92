/*
 * Wires the info tab's links and hover effects to the shell and to the fading description. The
 * constructor writes the link texts and pairs each link label with its click handler in m_links.
 * It also installs this object as event filter on those labels, the tab page, the logo and the
 * settings group. eventFilter turns mouse moves and left-button releases into handler calls, each
 * run through runGuarded with the dialogs service. Click handlers build a target string and pass
 * it to open, which hands it to the shell service and drops the result. m_info starts on moves
 * over the page or the logo and stops only through stopInfo.
 */
#include "ui/app/infotabcontrol.h"

#include "core/platform/dialogs.h"
#include "core/platform/shell.h"
#include "ui/app/regions/infotab.h"
#include "ui/app/regions/pagecontrol.h"
#include "ui/app/regions/settingstab.h"
#include "ui/platform/guardedconnect.h"
#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/fadingtext.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

#include <filesystem>

namespace mtl::ui {

namespace {

// The maker's own pages and addresses.
constexpr const char* kSite = "http://www.kestrava.pl/";
constexpr const char* kProgramSite = "http://miotlarz.kestrava.pl/";
constexpr const char* kSupportAddress = "pomoc@kestrava.pl";
constexpr const char* kFaqPage = "http://www.kestrava.pl/faq.htm";
constexpr const char* kSkinsPage = "http://www.kestrava.pl/skorki.htm";
// The credits: a contributor, written to in English, and the studio that drew the pictures.
constexpr const char* kContributorName = "Jan Kowalski";
constexpr const char* kContributorAddress = "jan.kowalski@kestrava.pl";
constexpr const char* kCompanyName = "Kestrava Grafika";
constexpr const char* kCompanySite = "http://grafika.kestrava.pl/";

constexpr const char* kHelpFile = "pomoc.htm";

// Only an exact match with Qt::blue counts as blue, so a label in any other colour turns blue on
// its first move.
bool isBlue(const QLabel& label) { return label.palette().color(QPalette::WindowText) == QColor(Qt::blue); }

} // namespace

InfoTabControl::InfoTabControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions)
{
    InfoTab& tab = m_ui.infoTab;
    // m_info is parented to this object, so Qt deletes it with the controller. It animates the
    // tab's Info widget with the lines from InfoTab::infoLines.
    m_info = new FadingText(*tab.Info, InfoTab::infoLines(), this);

    // Only six labels get their text here; Label76, Label80 and the settings tab's Label40 keep
    // the text their regions gave them.
    tab.Label7->setText(QString::fromUtf8(kSite));
    tab.Label17->setText(QString::fromUtf8(kProgramSite));
    tab.Label41->setText(QStringLiteral("email: ") + QString::fromUtf8(kSupportAddress));
    tab.Label60->setText(QString::fromUtf8(kFaqPage));
    tab.Label91->setText(QString::fromUtf8(kContributorName));
    tab.Label92->setText(QString::fromUtf8(kCompanyName));

    // linkOf returns the first entry whose label matches, and each label appears once. Label80's
    // null click gives it the hover effect, but eventFilter never treats its release as a click.
    m_links = {
        {tab.Label7, &InfoTabControl::Label7Click},   {tab.Label17, &InfoTabControl::Label17Click},
        {tab.Label41, &InfoTabControl::Label41Click}, {tab.Label60, &InfoTabControl::Label60Click},
        {tab.Label76, &InfoTabControl::Label76Click}, {tab.Label80, nullptr},
        {tab.Label91, &InfoTabControl::Label91Click}, {tab.Label92, &InfoTabControl::Label92Click},
        {m_ui.settingsTab.Label40, &InfoTabControl::Label40Click},
    };
    // Moves without a pressed button reach only widgets that track the mouse.
    for (const Link& link : m_links) {
        link.label->setMouseTracking(true);
        // With the filter installed, each label's events reach eventFilter before the label itself
        // sees them.
        link.label->installEventFilter(this);
    }
    // The casts give the braced list one element type, QWidget*, so the loop can treat the page,
    // the logo and the group alike.
    for (QWidget* watched : {m_ui.pages.TabSheet5, static_cast<QWidget*>(tab.Logo),
                             static_cast<QWidget*>(m_ui.settingsTab.GroupBox5)}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
}

void InfoTabControl::stopInfo() { m_info->stop(); }

void InfoTabControl::open(const std::string& target)
{
    // A target the desktop cannot open is not reported.
    (void)m_services.shell.open(target);
}

void InfoTabControl::Label7Click() { open(kSite); }
void InfoTabControl::Label17Click() { open(kProgramSite); }
void InfoTabControl::Label40Click() { open(kSkinsPage); }
void InfoTabControl::Label41Click()
{
    // The subject uses underscores instead of spaces, so the mailto target needs no
    // percent-encoding.
    open(std::string("mailto:") + kSupportAddress + "?Subject=Pytanie_do_Miotlarza");
}
void InfoTabControl::Label60Click() { open(kFaqPage); }
void InfoTabControl::Label91Click()
{
    open(std::string("mailto:") + kContributorAddress + "?Subject=Question_(from_Miotlarz_program)");
}
void InfoTabControl::Label92Click() { open(kCompanySite); }

void InfoTabControl::Label76Click()
{
    const std::filesystem::path help = m_services.programFolder / kHelpFile;
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a failed check also ends in
    // the missing-file message.
    if (!std::filesystem::exists(help, ec)) {
        m_services.dialogs.message({"Nie można otworzyć Pomocy, ponieważ brakuje pliku \"pomoc.htm\"",
                                    "Błąd      ", MessageIcon::Error, MessageButtons::Ok});
        // After the message the shell is not asked to open anything.
        return;
    }
    open(help.string());
}

void InfoTabControl::linkMouseMove(QLabel& link)
{
    // Every move swaps the colour, so the link flickers while the mouse moves over it.
    setTextColor(&link, isBlue(link) ? QColor(Qt::white) : QColor(Qt::blue));
}

void InfoTabControl::TabSheet5MouseMove()
{
    InfoTab& tab = m_ui.infoTab;
    // Resets all eight link labels of the info tab, Label80 included. Label40 on the settings tab
    // is reset by GroupBox5MouseMove instead.
    for (QLabel* link : {tab.Label7, tab.Label17, tab.Label41, tab.Label60, tab.Label76, tab.Label80, tab.Label91,
                         tab.Label92})
        setTextColor(link, Qt::blue);
    // start is called on every qualifying move, not once per entry into the page.
    m_info->start();
}

void InfoTabControl::GroupBox5MouseMove() { setTextColor(m_ui.settingsTab.Label40, Qt::blue); }

void InfoTabControl::LogoMouseMove() { m_info->start(); }

const InfoTabControl::Link* InfoTabControl::linkOf(const QObject* watched) const
{
    // This is a linear search over the nine entries. The returned pointer stays valid because
    // m_links is filled only in the constructor.
    for (const Link& link : m_links)
        if (link.label == watched) return &link;
    return nullptr;
}

bool InfoTabControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // The page and the group react only where no control of theirs stands, as a move
        // over a control is that control's.
        if (watched == m_ui.pages.TabSheet5) {
            // The move position is in the watched widget's coordinates, so a null childAt means
            // the pointer is over the widget's bare area.
            if (!m_ui.pages.TabSheet5->childAt(move->position().toPoint()))
                runGuarded(m_services.dialogs, [this] { TabSheet5MouseMove(); });
            // Returning false lets the page still receive and handle the move itself.
            return false;
        }
        if (watched == m_ui.settingsTab.GroupBox5) {
            if (!m_ui.settingsTab.GroupBox5->childAt(move->position().toPoint()))
                runGuarded(m_services.dialogs, [this] { GroupBox5MouseMove(); });
            return false;
        }
        // The logo's and the links' moves are theirs alone: passed on to the page, they
        // would turn every link blue again at once.
        if (watched == m_ui.infoTab.Logo) {
            runGuarded(m_services.dialogs, [this] { LogoMouseMove(); });
            // Returning true consumes the move, so neither the logo nor its parent sees it.
            return true;
        }
        if (const Link* link = linkOf(watched)) {
            runGuarded(m_services.dialogs, [this, link] { linkMouseMove(*link->label); });
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // A link's click is a left button released over it.
        const auto* release = static_cast<QMouseEvent*>(event);
        const Link* link = linkOf(watched);
        // The release must land inside the label's own rect, so pressing on a link and dragging
        // off it before releasing opens nothing.
        if (link && link->click && release->button() == Qt::LeftButton
            && link->label->rect().contains(release->position().toPoint())) {
            // This calls the handler through the pointer to member stored for this label.
            runGuarded(m_services.dialogs, [this, link] { (this->*link->click)(); });
            return true;
        }
    }
    // Every other event goes to the base class, which filters nothing.
    return QObject::eventFilter(watched, event);
}

} // namespace mtl::ui
