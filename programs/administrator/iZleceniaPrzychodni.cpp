#include "iZleceniaPrzychodni.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "RegisterForms.h"
#include "dImport.h"
#include "dImportPrzychodni.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "iRuchPrzychodni.h"
#include "oVovarevared.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qel {

namespace {
constexpr const char* kTyp = "ZLECPRZYCHODNI";
constexpr const char* kWykluczoneZlecenia =
    "KONTYNUACJA;PACJENT;POBYT;ZAKLAD;WIZYTA;ROK;MIESIAC;NUMER;RODZAJ;TYP;PODTYP;TYPSKIEROWANIA;PROCEDURA;ZLC_FIRMA;"
    "ZLC_ZAKLAD;ZLC_OSOBA;ZDARZENIE;INNYKLUCZ;BLOK;SALA;BLOK_NA_KIEDY;BLOK_DO_KOGO;BLOK_ZLC_ZAKLAD;KODKRESKOWY;"
    "PRZYCZ_ZT;DYZUR;POZAGRAFIKIEM;LP_DYZURU;DO_KOGO;STAN;SKR_FIRMA;SKR_ZAKLAD;SKR_OSOBA;SKR_RUM;ANULOWANO;"
    "PRZYCZYNA_REZYGNACJI;PRZYCZYNA_REZYGNACJI_INNA;PRZYCZYNA_REZYGNACJI_OPIS;PRZENIESIENIE;ZAWIADOMIC;"
    "ZMIANA_TERMINU_KOD;ZMIANA_TERMINU_OPIS;DIETA;OPISDIETY;WEWNETRZNE;MAT_LAB_POBRAL;MAT_LAB_POBRANO;WYK_FIRMA;"
    "WYK_ZAKLAD;WYK_OSOBA;WYK_DATA;ZTW_OSOBA;ZTW_DATA;ZZESTAW;DANE;";
constexpr const char* kDodatkowe = "ZC.LEKARZ_ID;ZC.LEKARZ_PESEL;ZC.LEKARZ_PRAWO;ZC.DATA;ZC.NA_KIEDY;ZC.NA_KIEDY_GODZ";

const std::vector<GrupaPolImportu> kPlik{
    {{"PC.PESEL", "PC.NUMER"}, false, "brak peselu/numeru osoby"},
    {{"ZC.DATA"}, true, "brak daty rejestracji"},
    {{"ZC.NA_KIEDY"}, true, "brak terminu wizyty"},
    {{"ZC.LEKARZ_ID", "ZC.LEKARZ_PESEL", "ZC.LEKARZ_PRAWO"}, false, "brak identyfikatora lekarza"}};
const std::vector<GrupaPolImportu> kSchemat{
    {{"PC.NAZWISKO", "PC.IMIE"}, true, "brak nazwiska/imienia osoby"},
    {{"PC.PESEL", "PC.NUMER"}, false, "brak peselu/numeru osoby"},
    {{"ZC.DATA"}, true, "brak daty rejestracji"},
    {{"ZC.NA_KIEDY"}, true, "brak terminu wizyty"},
    {{"ZC.LEKARZ_ID", "ZC.LEKARZ_PESEL", "ZC.LEKARZ_PRAWO"}, false, "brak identyfikatora lekarza"}};

QComboBox* DodajWybor(QWidget* form, int row, int column, const QString& caption, const char* name)
{
    auto* combo = new QComboBox(form);
    combo->setObjectName(name);
    combo->setAccessibleName(caption);
    if (auto* top = qobject_cast<QVBoxLayout*>(form->layout()))
        if (auto* g = qobject_cast<QGridLayout*>(top->itemAt(0)->layout())) {
            g->addWidget(new QLabel(caption, form), row, column);
            g->addWidget(combo, row, column + 1);
        }
    return combo;
}
} // namespace

TimpZleceniaPrzychodni::TimpZleceniaPrzychodni(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impZleceniaPrzychodni");
    setWindowTitle(QStringLiteral("Import danych o zleceniach do dozodorów"));
    int row = -1;
    edDozodor_ = DodajWyborZakladu(
        this, QStringLiteral("Dozodor lekarski"), "P", [this](std::int64_t klucz) { return WybranyDozodor(klucz); },
        &row);
    cbTypDyzuru_ = DodajWybor(this, row, 3, QStringLiteral("Typ dyżuru"), "cbTypDyzuru");
    int rowRejestracji = row + 1;
    edRejestracja_ = DodajWyborZakladu(
        this, QStringLiteral("Rejestracja"), "R",
        [this](std::int64_t klucz) {
            dm_->UstawRejestracje(klucz);
            return dm_->Rejestry().NazwaZakladu(klucz);
        },
        &rowRejestracji);
    connect(cbTypDyzuru_, &QComboBox::currentIndexChanged, this, [this] {
        if (dm_)
            dm_->UstawTypDyzuru(cbTypDyzuru_->currentData().toString().toStdString());
    });
    SprawdzajPrzedTransakcja(actDBExecute, [this] {
        if (dm_)
            dm_->SprawdzPrzedImportem();
    });
}

TimpZleceniaPrzychodni::~TimpZleceniaPrzychodni() = default;

void TimpZleceniaPrzychodni::Install()
{
    TdmSystem& system = SystemImportu();
    std::int64_t osoba = 0;
    KontekstWizyty kontekst = KontekstImportu(osoba);
    dm_ = std::make_unique<TdmImportZlecen>(system, osoba, std::move(kontekst));
    dm_->Obiekt().dmPacjenci().PacjenciOtworz(std::int64_t(-1));
    // The order's columns: a new order opened and given up at once.
    dm_->Obiekt().dmZlecenia().ZleceniaOtworz(std::int64_t(0));
    dm_->Obiekt().dmZlecenia().ZleceniaAnuluj();
    UtworzSchemat(&dm_->Obiekt().dmPacjenci().Pacjenci, kTyp, "", kPolaPacjentaPozaImportem, "", false, true, "PC.");
    UtworzSchemat(&dm_->Zlecenia(), kTyp, "", kWykluczoneZlecenia, kDodatkowe, true, true, "ZC.");
    TqelImportForm::Install();
    OtworzSchematy(kTyp, "");
}

std::string TimpZleceniaPrzychodni::WybranyDozodor(std::int64_t klucz)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        dm_->UstawDozodor(klucz);
        cbTypDyzuru_->blockSignals(true);
        cbTypDyzuru_->clear();
        for (const auto& [ident, nazwa] : dm_->TypyDyzurow(Today()))
            cbTypDyzuru_->addItem(QString::fromStdString(nazwa), QString::fromStdString(ident));
        cbTypDyzuru_->blockSignals(false);
        // The first type is chosen.
        dm_->UstawTypDyzuru(cbTypDyzuru_->count() > 0 ? cbTypDyzuru_->itemData(0).toString().toStdString()
                                                       : std::string());
    } catch (...) {
        cbTypDyzuru_->blockSignals(false);
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    return dm_->Rejestry().NazwaZakladu(klucz);
}

bool TimpZleceniaPrzychodni::CheckStructure() { return SprawdzGrupy(kPlik, false); }
bool TimpZleceniaPrzychodni::CheckSchema() { return SprawdzGrupy(kSchemat, true); }

void TimpZleceniaPrzychodni::ExecuteDBWork()
{
    int pominiete = 0;
    const std::vector<std::string> cele = PolaDocelowe();
    Przebieg([&](TQelClientDataSet&) {
        const bool zapisano = dm_->Rekord(Mapping(), cele);
        if (!zapisano)
            ++pominiete;
        return zapisano;
    });
    if (pominiete > 0) {
        Uwaga("");
        Uwaga("Pominięto nieaktualnych zleceń : " + std::to_string(pominiete));
    }
}

void ZarejestrujImportZlecenPrzychodni()
{
    if (!FormFactoryRegistered("TimpZleceniaPrzychodni"))
        RegisterFormFactory("TimpZleceniaPrzychodni", [] { return new TimpZleceniaPrzychodni(); });
}

} // namespace qel
