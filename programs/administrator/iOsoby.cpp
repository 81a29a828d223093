#include "iOsoby.h"

#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "RegisterForms.h"
#include "dOsoby.h"
#include "dSystem.h"

#include <QCheckBox>

namespace qel {

namespace {
constexpr const char* kTyp = "OSOBY";
constexpr const char* kWykluczone = "CZYUZYTKOWNIK;NAZWA;HASLO;OSTATNIAZMHASLA;AKTYWNA;REJ_INTERNET;TYP;GRAFIK;PRAWA;EKRAN;";

const std::vector<GrupaPolImportu> kGrupy{
    {{"NAZWISKO", "IMIE"}, true, "brak nazwiska/imienia osoby"},
    {{"PESEL", "NUMER", "SYMBOL"}, false, "brak peselu/numeru/symbolu osoby"}};

// A PESEL is used only when it has its 11 characters.
std::string Pesel(const std::string& text) { return CharCount(text) == 11 ? text : std::string(); }
} // namespace

TimpOsoby::TimpOsoby(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impOsoby");
    setWindowTitle(QStringLiteral("Import kartoteki osobowej"));
    chNadpisywanie_ = DodajNadpisywanie();
}

TimpOsoby::~TimpOsoby() = default;

void TimpOsoby::Install()
{
    dm_ = std::make_unique<TdmOsoby>(SystemImportu());
    if (TQelProgram* program = TQelProgram::Current()) {
        dm_->ProgramParams = program->ProgramParams();
        dm_->ProgramVariables = program->ProgramVariables();
    }
    // The register's columns: an empty list of one key opens no person.
    dm_->SetKluczOsoby(-1);
    ZainstalujImport(&dm_->Osoby, kTyp, kWykluczone, "", true);
}

bool TimpOsoby::CheckStructure() { return SprawdzGrupy(kGrupy, false); }
bool TimpOsoby::CheckSchema() { return SprawdzGrupy(kGrupy, true); }

void TimpOsoby::ExecuteDBWork()
{
    const bool nadpisywanie = chNadpisywanie_->isChecked();
    Przebieg([&](TQelClientDataSet&) {
        const std::string nazwisko = InputValue("NAZWISKO");
        const std::string imie = InputValue("IMIE");
        const std::string peselPliku = InputValue("PESEL");
        const std::string pesel = Pesel(peselPliku);
        const std::string numer = InputValue("NUMER");
        const std::string symbol = InputValue("SYMBOL");
        std::string opis = nazwisko + " " + imie;
        if (!peselPliku.empty())
            opis += " (Pesel : " + peselPliku + ")";
        else if (!numer.empty())
            opis += " (Numer : " + numer + ")";
        else if (!symbol.empty())
            opis += " (Symbol : " + symbol + ")";
        RekordRejestru(opis, [&] { dm_->OsobyAnuluj(); }, [&] {
            if (nazwisko.empty() || imie.empty() || (pesel.empty() && numer.empty() && symbol.empty()))
                throw Error("Brak/błędne dane identyfikacyjne");
            const std::int64_t klucz = dm_->KluczOsobyWgIdentyfikacji(pesel, numer, symbol);
            if (klucz > 0 && !nadpisywanie)
                throw Error("Istnieje już osoba dla podanego Pesel/numeru/symbolu");
            dm_->SetKluczOsoby(klucz);
            if (klucz > 0)
                dm_->Osoby.Edit();
            PrzepiszWgSchematu(dm_->Osoby);
            dm_->OsobyPrzedZapisemImportu();
            dm_->OsobyZapisz();
        });
        return true;
    });
}

void ZarejestrujImportOsob()
{
    if (!FormFactoryRegistered("TimpOsoby"))
        RegisterFormFactory("TimpOsoby", [] { return new TimpOsoby(); });
}

} // namespace qel
