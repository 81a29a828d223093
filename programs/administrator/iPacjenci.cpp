#include "iPacjenci.h"

#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "RegisterForms.h"
#include "dCennikiSprzedazy.h"
#include "dDokumenty.h"
#include "dFirmy.h"
#include "dImport.h"
#include "dPacjenci.h"
#include "dSystem.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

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
const std::vector<GrupaPolImportu> kGrupy{{{"NAZWISKO", "IMIE"}, true, "brak nazwiska/imienia osoby"},
                                                   {{"PESEL", "NUMER"}, false, "brak peselu/numeru osoby"}};
} // namespace

TimpPacjenci::TimpPacjenci(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impPacjenci");
    setWindowTitle(QStringLiteral("Import danych o osobach fizycznych"));
    chNadpisywanie_ = DodajNadpisywanie();
    auto* etykieta = new QLabel(QStringLiteral("Katalog dokumentów"), this);
    edKatalogDokumentow_ = new QLineEdit(this);
    edKatalogDokumentow_->setObjectName("edKatalogDokumentow");
    edKatalogDokumentow_->setPlaceholderText(QStringLiteral("katalog pliku z danymi"));
    etykieta->setBuddy(edKatalogDokumentow_);
    if (auto* top = qobject_cast<QVBoxLayout*>(layout()))
        if (auto* g = qobject_cast<QGridLayout*>(top->itemAt(0)->layout())) {
            const int wiersz = g->rowCount();
            g->addWidget(etykieta, wiersz, 0);
            g->addWidget(edKatalogDokumentow_, wiersz, 1, 1, 4);
        }
}

TimpPacjenci::~TimpPacjenci() = default;

void TimpPacjenci::Install()
{
    TdmSystem& system = SystemImportu();
    dm_ = std::make_unique<TdmPacjenci>(system, ProgramPacjenciContext());
    dm_->ImportZZewnatrz = true;
    firmy_ = std::make_unique<TdmFirmy>(system, ProgramFirmyContext());
    TQelProgram* program = TQelProgram::Current();
    cenniki_ = std::make_unique<TdmCennikiSprzedazy>(system, program ? program->ProgramParams() : TQelParamList());
    dokumenty_ = std::make_unique<TdmDokumenty>(system);
    dokumenty_->SetTypTeczek("M");
    dm_->PacjenciOtworz(std::int64_t(-1));
    ZainstalujImport(&dm_->Pacjenci, kTyp, kWykluczone, kDodatkowe, true);
}

bool TimpPacjenci::CheckStructure()
{
    return SprawdzGrupy(kGrupy, false);
}

bool TimpPacjenci::CheckSchema()
{
    bool ok = SprawdzGrupy(kGrupy, true);
    const auto pakiet = std::count_if(std::begin(kPakiet), std::end(kPakiet),
                                      [this](const char* t) { return JestPoleZrodlowe(t); });
    if (pakiet > 0 && pakiet < 3) {
        Uwaga("Niekompletny opis pakietu");
        ok = false;
    }
    saDanePakietu_ = pakiet == 3;
    return ok && JestSchemat();
}

void TimpPacjenci::ExecuteDBWork()
{
    const bool nadpisywanie = chNadpisywanie_->isChecked();
    const bool telefony = (JestPoleZrodlowe("TELEFONY") || JestPoleZrodlowe("TELEFONY1")) &&
                          JestPoleZrodlowe("KIERUNKOWY");
    dm_->SynchronizacjaTelefonow = telefony;
    const bool dokumenty = JestPoleZrodlowe("ADRESDOKUMENTOW");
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
            std::int64_t firma = 0;
            if (saDanePakietu_) {
                const std::string nip = InputValue("NIP_FIRMY");
                if (InputValue("PAKIET_ID").empty() || nip.empty() || InputValue("PAKIET_OD").empty())
                    throw Error("Brak kompletu danych pakietu");
                firma = firmy_->KluczFirmyWgIdentyfikacji(nip, "", "");
                if (firma == 0)
                    throw Error("Brak firmy dla pakietu");
            }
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
            if (saDanePakietu_)
                DodajPakiet(opis, firma);
            if (dokumenty && !InputValue("ADRESDOKUMENTOW").empty())
                DodajDokumenty(opis, nazwisko, imie, numer);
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

void TimpPacjenci::DodajPakiet(const std::string& opis, std::int64_t firma)
{
    const std::string pakiet = InputValue("PAKIET_ID");
    TQelClientDataSet& p = cenniki_->PakietyPacjentow;
    cenniki_->PakietyPacjentowOtworz(dm_->KluczPacjenta());
    for (p.First(); !p.Eof(); p.Next())
        if (p.FieldByName("FIRMA").AsInteger() == firma && Trim(p.FieldByName("PAKIET").AsString()) == pakiet) {
            Uwaga(opis + " --> pakiet istnieje - pozostawiono bez zmian");
            return;
        }
    p.Append();
    try {
        p.FieldByName("PACJENT").SetAsInteger(dm_->KluczPacjenta());
        p.FieldByName("FIRMA").SetAsInteger(firma);
        p.FieldByName("PAKIET").SetAsString(pakiet);
        DoPola(p.FieldByName("DATA_OD"), InputValue("PAKIET_OD"));
        cenniki_->PakietyZapisz();
    } catch (...) {
        cenniki_->PakietyAnuluj();
        throw;
    }
}

void TimpPacjenci::DodajDokumenty(const std::string& opis, const std::string& nazwisko, const std::string& imie,
                                  const std::string& numer)
{
    std::string root = edKatalogDokumentow_->text().trimmed().toStdString();
    if (root.empty())
        root = std::filesystem::path(InputFileName).parent_path().string();
    const DokumentyImportu d = PlikiDokumentowPacjenta(root, InputValue("ADRESDOKUMENTOW"), numer);
    if (!d.uwaga.empty()) {
        Uwaga(opis + " --> " + d.uwaga);
        return;
    }
    TdmDokumenty& dm = *dokumenty_;
    dm.TeczkiOtworz("M", "C", dm_->KluczPacjenta());
    // The module stores no working document of its own meanwhile.
    dm.OtwieranieDokumentu = true;
    try {
        for (const std::string& plik : d.pliki) {
            const std::string nazwa = std::filesystem::path(plik).filename().string();
            bool jest = false;
            if (dm.Dokumenty.Active())
                for (dm.Dokumenty.First(); !dm.Dokumenty.Eof() && !jest; dm.Dokumenty.Next())
                    jest = Trim(dm.Dokumenty.FieldByName("OPIS").AsString()) == nazwa;
            if (!jest)
                dm.ZapiszPlikJakoDokument(plik, nazwa, nazwisko + " " + imie);
        }
    } catch (...) {
        dm.OtwieranieDokumentu = false;
        throw;
    }
    dm.OtwieranieDokumentu = false;
}

void ZarejestrujImportPacjentow()
{
    if (!FormFactoryRegistered("TimpPacjenci"))
        RegisterFormFactory("TimpPacjenci", [] { return new TimpPacjenci(); });
}

} // namespace qel
