#include "iPacjenci.h"

#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelText.h"
#include "RegisterForms.h"
#include "dImport.h"
#include "dPacjenci.h"
#include "dSystem.h"

#include <QCheckBox>

#include <algorithm>

namespace qel {

namespace {
constexpr const char* kTyp = "OSOBYFIZYCZNE";
constexpr const char* kWykluczone =
    "ID_ZEWN;NR_PAC_UE;UBEZPIECZYCIEL;ZGLASZAJACY;ADRESDLAKCH;ZAPISDOKCH;STARAKCH;ZOZ;STARYZOZ;ZAPISDOZOZ;"
    "ZMIANYDLAKCH;LEKARZ;PIELEGNIARKA;POLOZNA;DEKLARACJA;data_lek;data_piel;data_pol;NR_DEKL_LEK;NR_DEKL_PIEL;"
    "NR_DEKL_POL;ZALICZONO_LEK;ZALICZONO_PIEL;ZALICZONO_POL;WYB_LEK;WYB_PIEL;WYB_POL;WYSLANE;BLEDY_NFZ;"
    "SPRAWDZONO_NFZ;TEST_CWU;DATA_CWU;UPR_REC;IHASLO;DANE;ADRTELEFON;MSZTELEFON;ADRSMS;";
constexpr const char* kDodatkowe = "PAKIET_ID;NIP_FIRMY;PAKIET_OD;TELEFONY;TELEFONY1;KIERUNKOWY;ADRESDOKUMENTOW";
constexpr const char* kPakiet[] = {"PAKIET_ID", "NIP_FIRMY", "PAKIET_OD"};
} // namespace

TimpPacjenci::TimpPacjenci(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impPacjenci");
    setWindowTitle(QStringLiteral("Import danych o osobach fizycznych"));
    chNadpisywanie_ = DodajNadpisywanie();
}

TimpPacjenci::~TimpPacjenci() = default;

void TimpPacjenci::Install()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmPacjenci>(*system, ProgramPacjenciContext());
    dm_->ImportZZewnatrz = true;
    dm_->PacjenciOtworz(std::int64_t(-1));
    UtworzSchemat(&dm_->Pacjenci, kTyp, "", kWykluczone, kDodatkowe, false, true, "");
    TqelImportForm::Install();
    OtworzSchematy(kTyp, "");
}

bool TimpPacjenci::CheckStructure()
{
    if (!PlikImportu() || PlikImportu()->IsEmpty())
        return false;
    bool ok = true;
    if (!IsInputField("NAZWISKO") || !IsInputField("IMIE")) {
        Uwaga("W pliku brak nazwiska/imienia osoby");
        ok = false;
    }
    if (!IsInputField("PESEL") && !IsInputField("NUMER")) {
        Uwaga("W pliku brak peselu/numeru osoby");
        ok = false;
    }
    return ok;
}

bool TimpPacjenci::CheckSchema()
{
    if (!JestSchemat())
        return false;
    bool ok = true;
    if (!JestPoleZrodlowe("NAZWISKO") || !JestPoleZrodlowe("IMIE")) {
        Uwaga("W schemacie brak nazwiska/imienia osoby");
        ok = false;
    }
    if (!JestPoleZrodlowe("PESEL") && !JestPoleZrodlowe("NUMER")) {
        Uwaga("W schemacie brak peselu/numeru osoby");
        ok = false;
    }
    const auto pakiet = std::count_if(std::begin(kPakiet), std::end(kPakiet),
                                      [this](const char* t) { return JestPoleZrodlowe(t); });
    if (pakiet > 0 && pakiet < 3) {
        Uwaga("Niekompletny opis pakietu");
        ok = false;
    }
    // Packages and documents are not written by this import yet: a schema
    // that maps them is refused rather than half applied.
    if (pakiet == 3 || JestPoleZrodlowe("ADRESDOKUMENTOW")) {
        Uwaga(TekstFunkcjiNiedostepnej("pakiety i dokumenty pacjentów w imporcie"));
        ok = false;
    }
    return ok;
}

void TimpPacjenci::ExecuteDBWork()
{
    const bool nadpisywanie = chNadpisywanie_->isChecked();
    const bool telefony = (JestPoleZrodlowe("TELEFONY") || JestPoleZrodlowe("TELEFONY1")) &&
                          JestPoleZrodlowe("KIERUNKOWY");
    dm_->SynchronizacjaTelefonow = telefony;
    Przebieg([&](TQelClientDataSet&) {
        const std::string nazwisko = InputValue("NAZWISKO");
        const std::string imie = InputValue("IMIE");
        const std::string peselPliku = InputValue("PESEL");
        const std::string pesel = CharCount(peselPliku) == 11 ? peselPliku : std::string();
        const std::string numer = InputValue("NUMER");
        std::string opis = nazwisko + " " + imie;
        if (!peselPliku.empty() || !numer.empty()) {
            opis += " (";
            if (!peselPliku.empty())
                opis += " Pesel : " + peselPliku;
            if (!numer.empty())
                opis += " Numer : " + numer;
            opis += ")";
        }
        RekordRejestru(opis, [&] { dm_->PacjenciAnuluj(); }, [&] {
            if (nazwisko.empty() || imie.empty() || (pesel.empty() && numer.empty()))
                throw Error("Brak/błędne dane identyfikacyjne");
            std::int64_t klucz = 0;
            if (!pesel.empty()) {
                dm_->PacjenciOtworz(pesel, "P");
                klucz = dm_->KluczPacjenta();
            }
            if (klucz == 0 && !numer.empty()) {
                dm_->PacjenciOtworz(numer, "N");
                klucz = dm_->KluczPacjenta();
            }
            if (klucz > 0 && !nadpisywanie)
                throw Error("Istnieje już pacjent dla podanego Pesel/numeru");
            dm_->SetKluczPacjenta(klucz);
            if (klucz > 0)
                dm_->Pacjenci.Edit();
            PrzepiszWgSchematu(dm_->Pacjenci);
            dm_->PacjenciZapisz();
            if (telefony)
                DodajTelefony();
        });
        return true;
    });
}

void TimpPacjenci::DodajTelefony()
{
    TQelClientDataSet& t = dm_->TelefonyPacjenta;
    if (!t.Active())
        dm_->PodlaczTelefonyPacjenta();
    const std::string kierunkowy = InputValue("KIERUNKOWY");
    for (const char* pole : {"TELEFONY", "TELEFONY1"}) {
        for (const std::string& numer : NumeryTelefonow(InputValue(pole), kierunkowy)) {
            bool jest = false, saSmsy = false;
            for (t.First(); !t.Eof(); t.Next()) {
                jest = jest || Trim(t.FieldByName("TELEFON").AsString()) == numer;
                saSmsy = saSmsy || Trim(t.FieldByName("SMSY").AsString()) == "T";
            }
            if (jest)
                continue;
            t.Append();
            t.FieldByName("TELEFON").SetAsString(numer);
            t.FieldByName("AKTUALNY").SetAsString("T");
            t.FieldByName("SMSY").SetAsString(!saSmsy && numer.compare(0, 2, kierunkowy) != 0 ? "T" : "N");
            t.Post();
        }
    }
}

void ZarejestrujImportPacjentow()
{
    if (!FormFactoryRegistered("TimpPacjenci"))
        RegisterFormFactory("TimpPacjenci", [] { return new TimpPacjenci(); });
}

} // namespace qel
