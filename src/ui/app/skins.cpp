#include "ui/app/skins.h"

#include "core/common/errors.h"
#include "core/common/fileio.h"
#include "core/platform/dialogs.h"
#include "ui/app/regions/components.h"
#include "ui/app/regions/settingstab.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace mtl::ui {

SkinControl::SkinControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions)
{
    connectGuarded(m_ui.settingsTab.Button30, &QPushButton::clicked, this, m_services.dialogs,
                   &SkinControl::Button30Click);
}

void SkinControl::applyChosen()
{
    const std::string file = toBytes(m_ui.settingsTab.EditSkin->text());
    if (file.empty()) {
        qApp->setStyleSheet(QString());
        return;
    }
    try {
        // The whole application takes the sheet, so every window is re-skinned at once.
        qApp->setStyleSheet(QString::fromUtf8(readFileBytes(file)));
    } catch (const FileError&) {
        // A skin that cannot be loaded leaves the look as it was, without a word.
    }
}

void SkinControl::Button30Click()
{
    FileDialogRequest request = m_ui.components.WczytajSkin;
    request.initialDir = (m_services.programFolder / "Skiny").string();
    const auto chosen = m_services.dialogs.openFile(request);
    if (!chosen) return;
    m_ui.settingsTab.EditSkin->setText(qs(*chosen));
    applyChosen();
}

} // namespace mtl::ui
