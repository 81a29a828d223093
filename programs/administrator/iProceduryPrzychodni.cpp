#include "iProceduryPrzychodni.h"

#include "QelErrors.h"
#include "RegisterForms.h"
#include "dImportPrzychodni.h"
#include "iRuchPrzychodni.h"


namespace qel {

namespace {
constexpr const char* kTyp = "PROCPRZYCHODNI";
constexpr const char* kCele = "PC.NAZWISKO;PC.IMIE;PC.PESEL;PC.NUMER;PR.ICD9;PR.SYMBOL;PR.NAZWA;PR.DATA;PR.ILOSC;"
                              "PR.UWAGI;PR.LEKARZ_ID;PR.LEKARZ_PESEL;PR.LEKARZ_PRAWO";

const std::vector<GrupaPolImportu> kGrupy{
    {{"PC.PESEL", "PC.NUMER"}, false, "brak peselu/numeru osoby"},
    {{"PR.DATA"}, true, "brak daty wykonania"},
    {{"PR.ICD9", "PR.SYMBOL"}, false, "brak identyfikatora procedury"}};
} // namespace

TimpProceduryPrzychodni::TimpProceduryPrzychodni(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impProceduryPrzychodni");
    setWindowTitle(QStringLiteral("Import danych o procedurach w dozodorach"));
    edDozodor_ = DodajWyborZakladu(this, QStringLiteral("Dozodor lekarski"), "P", [this](std::int64_t klucz) {
        dm_->UstawDozodor(klucz);
        return dm_->Rejestry().NazwaZakladu(klucz);
    });
    SprawdzajPrzedTransakcja(actDBExecute, [this] {
        if (dm_)
            dm_->SprawdzPrzedImportem();
    });
}

TimpProceduryPrzychodni::~TimpProceduryPrzychodni() = default;

void TimpProceduryPrzychodni::Install()
{
    TdmSystem& system = SystemImportu();
    std::int64_t osoba = 0;
    KontekstWizyty kontekst = KontekstImportu(osoba);
    dm_ = std::make_unique<TdmImportProcedur>(system, osoba, std::move(kontekst));
    UtworzSchemat(nullptr, kTyp, "", "", kCele, false, false, "");
    TqelImportForm::Install();
    OtworzSchematy(kTyp, "");
}

bool TimpProceduryPrzychodni::CheckStructure() { return SprawdzGrupy(kGrupy, false); }
bool TimpProceduryPrzychodni::CheckSchema() { return SprawdzGrupy(kGrupy, true); }

void TimpProceduryPrzychodni::ExecuteDBWork()
{
    Przebieg([&](TQelClientDataSet&) {
        dm_->Rekord(Mapping());
        return true;
    });
}

void ZarejestrujImportProcedurPrzychodni()
{
    if (!FormFactoryRegistered("TimpProceduryPrzychodni"))
        RegisterFormFactory("TimpProceduryPrzychodni", [] { return new TimpProceduryPrzychodni(); });
}

} // namespace qel
