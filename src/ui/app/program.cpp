/*
 * Owns the main search window and its four dialogs, each held in a unique_ptr. The constructor
 * builds them and hands the search form non-owning pointers through setDialogs. show displays only
 * the search form. prepareFirstStart writes the first-start settings into the registry, using the
 * user data folder, only when isFirstStart reports a first start.
 */
#include "ui/app/program.h"

#include "core/app/firststart.h"
#include "core/platform/programfolder.h"
#include "ui/app/searchform.h"
#include "ui/backup/form7.h"
#include "ui/backup/form9.h"
#include "ui/filters/form8.h"
#include "ui/results/form1.h"

namespace mtl::ui {

Program::Program(const Services& services, std::vector<std::string> arguments)
    : m_searchForm(std::make_unique<TSearchForm>(services, std::move(arguments)))
    , m_form8(std::make_unique<TForm8>())
    , m_form1(std::make_unique<TForm1>())
    , m_form9(std::make_unique<TForm9>(services))
    , m_form7(std::make_unique<TForm7>())
{
    // Program keeps ownership of the dialogs, so they must stay alive as long as the search form
    // can reach them.
    m_searchForm->setDialogs(m_form8.get(), m_form1.get(), m_form9.get(), m_form7.get());
}

// The dialogs go before the main window, whose destruction writes the statistics last.
Program::~Program()
{
    // The explicit resets fix the teardown order independently of the order in which the members
    // are declared.
    m_form7.reset();
    m_form9.reset();
    m_form1.reset();
    m_form8.reset();
    m_searchForm.reset();
}

void Program::show() { m_searchForm->show(); }

void prepareFirstStart(Registry& registry)
{
    if (isFirstStart(registry)) writeFirstStartSettings(registry, userDataFolder());
}

} // namespace mtl::ui
