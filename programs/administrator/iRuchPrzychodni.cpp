#include "iRuchPrzychodni.h"

#include "QelActions.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "RegisterForms.h"
#include "dImport.h"
#include "dImportPrzychodni.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "oVovarevared.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {
constexpr const char* kTyp = "RUCHPRZYCHODNI";
constexpr const char* kWykluczoneWizyty =
    "ROK;ZAKLAD;NUMER;POBYT;PACJENT;GLOWNE_UPRAW;INSTALACJA;WIZYTA;ID_NFZ;DOKUMENTY;BLEDNE;WYSLANE;ANULOWANO;"
    "PRZ_OSOBA;BADANIE;ZLECENIE;INFORMACJADLAKIERUJACEGO;KALK_KOD;KALK_TYP;KALK_ILOSC;SKR_FIRMA;SKR_ZAKLAD;"
    "SKR_OSOBA;SKR_RUM;WYP_PLT;WYP_PLT_FIRMA;TRANSPORT_CEL;TRANSPORT_DOPLATA;CYKL;DATACYKLU;SESJA_LECZENIA;"
    "BLEDY_NFZ;SPRAWDZONO_NFZ;DANE;";
constexpr const char* kLekarz = "RC.LEKARZ_ID;RC.LEKARZ_PESEL;RC.LEKARZ_PRAWO";

const std::vector<GrupaPolImportu> kPlik{
    {{"PC.PESEL", "PC.NUMER"}, false, "brak peselu/numeru osoby"},
    {{"RC.PRZ_DATA"}, true, "brak daty przyjęcia"},
    {{"RC.LEKARZ_ID", "RC.LEKARZ_PESEL", "RC.LEKARZ_PRAWO"}, false, "brak identyfikatora lekarza"}};
const std::vector<GrupaPolImportu> kSchemat{
    {{"PC.NAZWISKO", "PC.IMIE"}, true, "brak nazwiska/imienia osoby"},
    {{"PC.PESEL", "PC.NUMER"}, false, "brak peselu/numeru osoby"},
    {{"RC.PRZ_DATA"}, true, "brak daty przyjęcia"},
    {{"RC.LEKARZ_ID", "RC.LEKARZ_PESEL", "RC.LEKARZ_PRAWO"}, false, "brak identyfikatora lekarza"}};
} // namespace

QLineEdit* DodajWyborZakladu(QWidget* form, const QString& caption, const std::string& grupa,
                             std::function<std::string(std::int64_t)> wybrany, int* row, int column)
{
    auto* edit = new QLineEdit(form);
    edit->setReadOnly(true);
    edit->setAccessibleName(caption);
    auto* wybierz = new QToolButton(form);
    wybierz->setText(QStringLiteral("..."));
    wybierz->setToolTip(caption);
    auto* linia = new QHBoxLayout;
    linia->addWidget(edit, 1);
    linia->addWidget(wybierz);
    auto* etykieta = new QLabel(caption, form);
    etykieta->setBuddy(edit);
    if (auto* top = qobject_cast<QVBoxLayout*>(form->layout()))
        if (auto* g = qobject_cast<QGridLayout*>(top->itemAt(0)->layout())) {
            const int r = row && *row >= 0 ? *row : g->rowCount();
            g->addWidget(etykieta, r, column);
            g->addLayout(linia, r, column + 1, 1, 2);
            if (row)
                *row = r;
        }
    QObject::connect(wybierz, &QToolButton::clicked, form, [form, edit, caption, grupa, wybrany = std::move(wybrany)] {
        RunHandler([&] {
            const std::int64_t klucz =
                WybranyKluczRejestru("TskZaklady", form, caption.toStdString(), {Arg(grupa)});
            if (klucz > 0)
                edit->setText(QString::fromStdString(wybrany(klucz)));
        });
    });
    return edit;
}

KontekstWizyty KontekstImportu(std::int64_t& osoba)
{
    KontekstWizyty kontekst;
    osoba = 0;
    if (TQelProgram* program = TQelProgram::Current()) {
        kontekst.Variables = &program->ProgramVariables();
        kontekst.Params = &program->ProgramParams();
        kontekst.Formats = &program->ProgramFormats();
        osoba = program->UserKey();
    }
    return kontekst;
}

void SprawdzajPrzedTransakcja(TQelDBAction* action, std::function<void()> check)
{
    const auto pytanie = action->BeforeTransaction;
    action->BeforeTransaction = [pytanie, check = std::move(check)](TQelDBAction& a) {
        if (pytanie)
            pytanie(a);
        check();
    };
}

TimpRuchPrzychodni::TimpRuchPrzychodni(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impRuchPrzychodni");
    setWindowTitle(QStringLiteral("Import danych o wizytach w dozodorach"));
    int row = -1;
    edDozodor_ = DodajWyborZakladu(
        this, QStringLiteral("Dozodor lekarski"), "P",
        [this](std::int64_t klucz) {
            dm_->UstawDozodor(klucz);
            return dm_->Obiekt().TextOf("NazwaDozodoru");
        },
        &row);
    edLekarz_ = new QLineEdit(this);
    edLekarz_->setObjectName("edLekarzDomyslny");
    edLekarz_->setAccessibleName(QStringLiteral("Numer lekarza dla wizyt bez lekarza"));
    if (auto* top = qobject_cast<QVBoxLayout*>(layout()))
        if (auto* g = qobject_cast<QGridLayout*>(top->itemAt(0)->layout())) {
            g->addWidget(new QLabel(QStringLiteral("Numer lekarza dla wizyt bez lekarza"), this), row, 3);
            g->addWidget(edLekarz_, row, 4, 1, 2);
        }
    SprawdzajPrzedTransakcja(actDBExecute, [this] {
        if (dm_)
            dm_->SprawdzPrzedImportem();
    });
}

TimpRuchPrzychodni::~TimpRuchPrzychodni() = default;

void TimpRuchPrzychodni::Install()
{
    TdmSystem& system = SystemImportu();
    std::int64_t osoba = 0;
    KontekstWizyty kontekst = KontekstImportu(osoba);
    dm_ = std::make_unique<TdmImportWizyt>(system, osoba, std::move(kontekst));
    dm_->Obiekt().dmPacjenci().PacjenciOtworz(std::int64_t(-1));
    dm_->Obiekt().dmRuchPrzychodni().RuchPrzychodniOtworz(-1, -1, -1, false);
    UtworzSchemat(&dm_->Pacjenci(), kTyp, "", kPolaPacjentaPozaImportem, "", false, true, "PC.");
    UtworzSchemat(&dm_->Wizyty(), kTyp, "", kWykluczoneWizyty, kLekarz, true, true, "RC.");
    UtworzSchemat(&dm_->WizytyMemo(), kTyp, "", "", "", true, true, "RM.");
    TqelImportForm::Install();
    OtworzSchematy(kTyp, "");
}

bool TimpRuchPrzychodni::CheckStructure() { return SprawdzGrupy(kPlik, false); }
bool TimpRuchPrzychodni::CheckSchema() { return SprawdzGrupy(kSchemat, true); }

void TimpRuchPrzychodni::ExecuteDBWork()
{
    dm_->DomyslnyNumerLekarza = edLekarz_->text().trimmed().toStdString();
    const std::vector<std::string> cele = PolaDocelowe();
    Przebieg([&](TQelClientDataSet&) {
        dm_->Rekord(Mapping(), cele);
        return true;
    });
}

void ZarejestrujImportRuchuPrzychodni()
{
    if (!FormFactoryRegistered("TimpRuchPrzychodni"))
        RegisterFormFactory("TimpRuchPrzychodni", [] { return new TimpRuchPrzychodni(); });
}

} // namespace qel
