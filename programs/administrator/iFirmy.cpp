/*
 * Writes each record of a file into the firms' register, finding an existing firm by NIP, IDENT or
 * REGON. Install prepares the module and the list of fields barred from the schema, the two checks
 * test the same groups of fields, and ExecuteDBWork handles the records one by one. A record
 * matching an existing firm is an error unless the overwrite box is checked.
 */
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
// These groups mirror the test made for each record in ExecuteDBWork: the name is required, and
// any one of NIP, IDENT and REGON is enough.
const std::vector<GrupaPolImportu> kGrupy{
    {{"NAZWA"}, true, "brak nazwy firmy"}, {{"NIP", "IDENT", "REGON"}, false, "brak NIP/identyfikatora/REGON firmy"}};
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
    dm_ = std::make_unique<TdmFirmy>(SystemImportu(), ProgramFirmyContext());
    dm_->BezPytan = true;
    dm_->FirmyOtworz(std::int64_t(-1));
    std::string wykluczone = kWykluczone;
    // Certificate fields are found by their prefix, so each field of the dataset starting with
    // P1_CERT is excluded without being listed above. Names can be appended directly because the
    // constant already ends with a semicolon.
    for (int i = 0; i < dm_->Firmy.FieldCount(); ++i) {
        const std::string name = UpperCase(dm_->Firmy.Fields(i).FieldName());
        if (name.rfind("P1_CERT", 0) == 0)
            wykluczone += name + ";";
    }
    ZainstalujImport(&dm_->Firmy, kTyp, wykluczone, "", true);
}

bool TimpFirmy::CheckStructure() { return SprawdzGrupy(kGrupy, false); }
bool TimpFirmy::CheckSchema() { return SprawdzGrupy(kGrupy, true); }

void TimpFirmy::ExecuteDBWork()
{
    // Read once before the run, so all records follow the same choice.
    const bool nadpisywanie = chNadpisywanie_->isChecked();
    Przebieg([&](TQelClientDataSet&) {
        const std::string nazwa = InputValue("NAZWA");
        const std::string nip = InputValue("NIP");
        const std::string ident = InputValue("IDENT");
        const std::string regon = InputValue("REGON");
        // The description takes the first identifier that is not empty: name Alfa with no NIP and
        // IDENT 12 gives "Alfa (Ident : 12)".
        std::string opis = nazwa;
        if (!nip.empty())
            opis += " (NIP : " + nip + ")";
        else if (!ident.empty())
            opis += " (Ident : " + ident + ")";
        else if (!regon.empty())
            opis += " (REGON : " + regon + ")";
        RekordRejestru(opis, [&] { dm_->FirmyAnuluj(); }, [&] {
            // The earlier checks concern fields, while a single row may still have blank values,
            // so the data are tested again for each record.
            if (nazwa.empty() || (nip.empty() && ident.empty() && regon.empty()))
                throw Error("Brak/błędne dane identyfikacyjne");
            const std::int64_t klucz = dm_->KluczFirmyWgIdentyfikacji(nip, ident, regon);
            if (klucz > 0 && !nadpisywanie)
                throw Error("Istnieje już firma dla podanego NIP/identyfikatora/REGON");
            // A key above 0 means the firm exists, and Edit makes the copied values overwrite it.
            // The key must be set before the fields are copied, or they would land in the wrong
            // record.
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
