#include "iFirmy.h"

#include "QelErrors.h"
#include "QelText.h"
#include "RegisterForms.h"
#include "dFirmy.h"
#include "dSystem.h"

#include <QCheckBox>

namespace qel {

namespace {
constexpr const char* kTyp = "FIRMY";
// Besides the register's own exclusions, the P1 passwords and certificates:
// a schema never overwrites them.
constexpr const char* kWykluczone = "CENTRALA;AKTYWNA;NIPBEZKRESEK;IHASLO;DANE;P1_HASLO;P1_HASLO_TLS;";
} // namespace

TimpFirmy::TimpFirmy(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impFirmy");
    setWindowTitle(QStringLiteral("Import kartoteki firm"));
    chNadpisywanie_ = DodajNadpisywanie();
}

TimpFirmy::~TimpFirmy() = default;

void TimpFirmy::Install()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmFirmy>(*system, ProgramFirmyContext());
    dm_->BezPytan = true;
    dm_->FirmyOtworz(std::int64_t(-1));
    std::string wykluczone = kWykluczone;
    for (int i = 0; i < dm_->Firmy.FieldCount(); ++i) {
        const std::string name = UpperCase(dm_->Firmy.Fields(i).FieldName());
        if (name.rfind("P1_CERT", 0) == 0)
            wykluczone += name + ";";
    }
    UtworzSchemat(&dm_->Firmy, kTyp, "", wykluczone, "", false, true, "");
    TqelImportForm::Install();
    OtworzSchematy(kTyp, "");
}

bool TimpFirmy::CheckStructure()
{
    if (!PlikImportu() || PlikImportu()->IsEmpty())
        return false;
    bool ok = true;
    if (!IsInputField("NAZWA")) {
        Uwaga("W pliku brak nazwy firmy");
        ok = false;
    }
    if (!IsInputField("NIP") && !IsInputField("IDENT") && !IsInputField("REGON")) {
        Uwaga("W pliku brak NIP/identyfikatora/REGON firmy");
        ok = false;
    }
    return ok;
}

bool TimpFirmy::CheckSchema()
{
    if (!JestSchemat())
        return false;
    bool ok = true;
    if (!JestPoleZrodlowe("NAZWA")) {
        Uwaga("W schemacie brak nazwy firmy");
        ok = false;
    }
    if (!JestPoleZrodlowe("NIP") && !JestPoleZrodlowe("IDENT") && !JestPoleZrodlowe("REGON")) {
        Uwaga("W schemacie brak NIP/identyfikatora/REGON firmy");
        ok = false;
    }
    return ok;
}

void TimpFirmy::ExecuteDBWork()
{
    const bool nadpisywanie = chNadpisywanie_->isChecked();
    Przebieg([&](TQelClientDataSet&) {
        const std::string nazwa = InputValue("NAZWA");
        const std::string nip = InputValue("NIP");
        const std::string ident = InputValue("IDENT");
        const std::string regon = InputValue("REGON");
        std::string opis = nazwa;
        if (!nip.empty())
            opis += " (NIP : " + nip + ")";
        else if (!ident.empty())
            opis += " (Ident : " + ident + ")";
        else if (!regon.empty())
            opis += " (REGON : " + regon + ")";
        RekordRejestru(opis, [&] { dm_->FirmyAnuluj(); }, [&] {
            if (nazwa.empty() || (nip.empty() && ident.empty() && regon.empty()))
                throw Error("Brak/błędne dane identyfikacyjne");
            const std::int64_t klucz = dm_->KluczFirmyWgIdentyfikacji(nip, ident, regon);
            if (klucz > 0 && !nadpisywanie)
                throw Error("Istnieje już firma dla podanego NIP/identyfikatora/REGON");
            dm_->SetKluczFirmy(klucz);
            if (klucz > 0)
                dm_->Firmy.Edit();
            PrzepiszWgSchematu(dm_->Firmy);
            dm_->FirmyZapisz();
        });
        return true;
    });
}

void ZarejestrujImportFirm()
{
    if (!FormFactoryRegistered("TimpFirmy"))
        RegisterFormFactory("TimpFirmy", [] { return new TimpFirmy(); });
}

} // namespace qel
