// The tab "Info i Pomoc": the fading description `Info`, the links to the maker's pages, its
// support address, the credits and the help page, and the links' hover effect. A link's
// click asks the shell to open its target and says nothing when that fails. Every mouse move
// over a link swaps its font between pure blue and white; a move over the tab page turns the
// tab's links blue again (over the settings group `GroupBox5`: `Label40`). Moves over the
// tab page or the logo start `Info`; the quick deletion stops it.
#pragma once

#include "core/platform/services.h"

#include <QObject>

#include <string>
#include <vector>

class QLabel;

namespace mtl::ui {

class FadingText;
struct InfoTab;
struct PageControl;
struct SettingsTab;

class InfoTabControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        PageControl& pages;        // the tab page itself
        InfoTab& infoTab;          // `Info`, the logo and the links
        SettingsTab& settingsTab;  // "Więcej skór..." and its group
    };
    // Fills in the links' texts and watches the mouse over the tab, the logo, the links and
    // the settings group.
    InfoTabControl(const Services& services, Regions regions, QObject* parent);

    // The quick deletion stops the fading text.
    void stopInfo();

    void Label7Click();
    void Label17Click();
    void Label40Click();
    void Label41Click();
    void Label60Click();
    void Label76Click();  // the help page
    void Label91Click();
    void Label92Click();

    // The hover effect of one link label (`Label7MouseMove` and the like).
    void linkMouseMove(QLabel& link);
    void TabSheet5MouseMove();
    void GroupBox5MouseMove();
    void LogoMouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Link {
        QLabel* label;
        void (InfoTabControl::*click)();  // none for `Label80`, whose click is the update's
    };
    void open(const std::string& target);
    const Link* linkOf(const QObject* watched) const;

    const Services m_services;
    Regions m_ui;
    FadingText* m_info;
    std::vector<Link> m_links;  // the tab's eight, then `Label40`
};

} // namespace mtl::ui
