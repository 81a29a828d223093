/*
 * Registers the firm in the portal through a dialog, or unregisters it after two questions. The
 * dialog makes one line edit for each described field, fills them from the system's firm data on
 * the first Install, and on OK sends the trimmed texts through the client created in that same
 * step. Install therefore has to run before Rejestruj, which dereferences the client. Both entry
 * points hand their work to PodBlokadaSystemu as a callback.
 */
#include "dlgRejestracjaFirmyWPortalu.h"

#include "AdministratorForms.h"
#include "QelActions.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dTeleFirma.h"
#include "fZmienneSystemu.h"

#include <QFormLayout>
#include <QLineEdit>

namespace qel {

namespace {


std::unique_ptr<TdmTeleClient> NowyKlient(TQelProgram& program)
{
    // SrodowiskoPortaluFirmy() is a replaceable hook: when it holds a function, that function
    // supplies the environment, otherwise a default one is used.
    SrodowiskoTele s = SrodowiskoPortaluFirmy() ? SrodowiskoPortaluFirmy()(program) : SrodowiskoTele{};
    return std::make_unique<TdmTeleClient>(UstawieniaPortaluFirmy(program), std::move(s));
}

} // namespace

TdlgRejestracjaFirmyWPortalu::TdlgRejestracjaFirmyWPortalu(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgRejestracjaFirmyWPortalu");
    setWindowTitle(QStringLiteral("Rejestracja firmy w portalu"));
    auto* f = new QFormLayout;
    for (const PoleOpisuFirmy& p : PolaRejestracjiFirmy()) {
        auto* e = new QLineEdit(DataArea());
        e->setObjectName(QString("ed") + p.nazwa);
        e->setMaxLength(p.rozmiar);
        f->addRow(QString::fromUtf8(EtykietaPolaFirmy(p.nazwa)), e);
        // Keyed by field name, which is how Install matches the values and Rejestruj builds its
        // data.
        pola_[p.nazwa] = e;
    }
    DataLayout()->addLayout(f);
    DataLayout()->addStretch(1);
    acnOK->OnExecute = [this](TQelAction&) { Rejestruj(); };
    resize(560, 700);
}

TdlgRejestracjaFirmyWPortalu::~TdlgRejestracjaFirmyWPortalu() = default;

void TdlgRejestracjaFirmyWPortalu::Install()
{
    if (!Installed()) {
        TQelProgram& program = ProgramAdministratora();
        klient_ = NowyKlient(program);
        // A value whose name has no edit here is skipped.
        for (const auto& [nazwa, wartosc] : FirmaZSystemu(program, PolaRejestracjiFirmy()))
            if (auto it = pola_.find(nazwa); it != pola_.end())
                it->second->setText(Q(wartosc));
    }
    TdlgDialogs::Install();
}

void TdlgRejestracjaFirmyWPortalu::Rejestruj()
{
    std::map<std::string, std::string> dane;
    for (const auto& [nazwa, e] : pola_)
        dane[nazwa] = Trim(e->text().toStdString());
    // A refusal raises and the dialog stays open with what was typed.
    InfoMessage(qel::RejestrujFirmeWPortalu(ProgramAdministratora(), *klient_, dane));
}

void RejestrujFirmeWPortalu(TQelProgram& program)
{
    PodBlokadaSystemu(program, kDaneSystemoweNiedostepne, [] {
        DialogOptions o;
        o.release = true;
        ExecuteDialogByName("TdlgRejestracjaFirmyWPortalu", o, "Rejestracja firmy w portalu");
    });
}

void WyrejestrujFirmeZPortalu(TQelProgram& program)
{
    // The second question is asked only after a yes to the first, and a no to either leaves before
    // the callback runs.
    if (!AskYesNo("Czy wyrejestrować firmę z portalu ?") || !AskYesNo("Czy NA PEWNO wyrejestrować firmę z portalu ?"))
        return;
    PodBlokadaSystemu(program, kDaneSystemoweNiedostepne, [&program] {
        std::unique_ptr<TdmTeleClient> klient = NowyKlient(program);
        InfoMessage(qel::WyrejestrujFirmeZPortalu(program, *klient));
    });
}

void ZarejestrujRejestracjeFirmyWPortalu()
{
    // The check lets this be called more than once.
    if (!DialogFactoryRegistered("TdlgRejestracjaFirmyWPortalu"))
        RegisterDialogFactory("TdlgRejestracjaFirmyWPortalu", [] { return new TdlgRejestracjaFirmyWPortalu(); });
}

} // namespace qel
