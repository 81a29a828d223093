/*
 * Searches issued prescriptions by date, drug name and status through the P1 exchange module and
 * shows one page of the result in a grid, with the dispensing text of the current row in a memo
 * below. Install has to run before a fetch, because it takes the module from ParamObject and binds
 * the grid to Wykaz. A change of any condition goes through ZmianaWarunkow, which drops the known
 * page count and returns to page 1. PobierzWykaz then refills Wykaz, and works out the page count
 * only on the first fetch after such a change; moving between pages keeps it.
 */
#include "dlgWystawioneRecepty.h"

#include "PolaRekordu.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "dE_recepta.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <vector>

namespace qel {

namespace {

void PoleWykazu(TQelClientDataSet& ds, const char* nazwa, TFieldType typ, int rozmiar = 0,
                const char* format = nullptr)
{
    // Adds one column definition to a dataset that isn't created yet. Size stays 0 for types
    // without a length, and a null format leaves DisplayFormat at its default.
    TQelFieldDef d;
    d.Name = nazwa;
    d.DataType = typ;
    d.Size = rozmiar;
    if (format)
        d.DisplayFormat = format;
    ds.AddFieldDef(d);
}

// A zero date means "not given" and becomes an empty Variant, so the grid doesn't show the zero
// day as a real date.
Variant Data(TDateTime t) { return t != 0 ? Variant::FromDateTime(t) : Variant(); }

} // namespace

TdlgWystawioneRecepty::TdlgWystawioneRecepty(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgWystawioneRecepty");
    setWindowTitle(QStringLiteral("Wystawione recepty"));
    resize(900, 600);

    Wykaz.Name = "Wykaz";
    PoleWykazu(Wykaz, "DataWyst", TFieldType::ftDateTime, 0, "yyyy-mm-dd");
    PoleWykazu(Wykaz, "RealOd", TFieldType::ftDateTime, 0, "yyyy-mm-dd");
    PoleWykazu(Wykaz, "RealDo", TFieldType::ftDateTime, 0, "yyyy-mm-dd");
    PoleWykazu(Wykaz, "Nazwa", TFieldType::ftString, 100);
    PoleWykazu(Wykaz, "Rodzaj", TFieldType::ftString, 20);
    PoleWykazu(Wykaz, "Status", TFieldType::ftString, 40);
    PoleWykazu(Wykaz, "DoRealizacji", TFieldType::ftBoolean);
    PoleWykazu(Wykaz, "Ilosc", TFieldType::ftString, 10);
    PoleWykazu(Wykaz, "Opakowanie", TFieldType::ftString, 30);
    PoleWykazu(Wykaz, "Odplatnosc", TFieldType::ftString, 5);
    PoleWykazu(Wykaz, "Realizacja", TFieldType::ftMemo);

    auto* warunki = new QGroupBox(DataArea());
    auto* siatka = new QGridLayout(warunki);
    cbDataOd = new QCheckBox(QStringLiteral("Data wystawienia od"), warunki);
    cbDataOd->setObjectName("cbDataOd");
    edDataOd = new QDateEdit(warunki);
    edDataOd->setObjectName("edDataOd");
    edDataOd->setCalendarPopup(true);
    edDataOd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbDataDo = new QCheckBox(QStringLiteral("Data wystawienie do"), warunki);
    cbDataDo->setObjectName("cbDataDo");
    edDataDo = new QDateEdit(warunki);
    edDataDo->setObjectName("edDataDo");
    edDataDo->setCalendarPopup(true);
    edDataDo->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edNazwaLeku = new QLineEdit(warunki);
    edNazwaLeku->setObjectName("edNazwaLeku");
    rgStatus = new TQelRadioGroup(warunki);
    rgStatus->setObjectName("rgStatus");
    rgStatus->SetCaption("Status recepty");
    rgStatus->SetColumns(2);
    // The order is part of the search: PobierzWykaz passes the index less one. "Wszystkie" (0)
    // goes out as -1, "Wystawiona" (1) as 0 and "Anulowana" (5) as 4, so an item added or moved
    // here shifts the statuses sent to the module.
    rgStatus->SetItems({"Wszystkie", "Wystawiona", "Zablokowana", "Zrealizowana", "Częściowo zrealizowana", "Anulowana"});
    rgStatus->SetItemIndex(0);
    seStrona = new QSpinBox(warunki);
    seStrona->setObjectName("seStrona");
    // Only page 1 can be chosen until a fetch has told how many pages there are.
    seStrona->setRange(1, 1);
    btnPobierz = new QPushButton(QStringLiteral("Pobierz wykaz recept"), warunki);
    btnPobierz->setObjectName("btnPobierz");
    lblIlosc = new QLabel(warunki);
    lblIlosc->setObjectName("lblIlosc");
    siatka->addWidget(cbDataOd, 0, 0);
    siatka->addWidget(edDataOd, 0, 1);
    siatka->addWidget(cbDataDo, 1, 0);
    siatka->addWidget(edDataDo, 1, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Nazwa leku"), warunki), 2, 0);
    siatka->addWidget(edNazwaLeku, 2, 1);
    siatka->addWidget(rgStatus, 0, 2, 3, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Strona"), warunki), 0, 3);
    siatka->addWidget(seStrona, 0, 4);
    siatka->addWidget(btnPobierz, 1, 3, 1, 2);
    siatka->addWidget(lblIlosc, 2, 3, 1, 2);
    DataLayout()->addWidget(warunki);

    grdWykaz = new TQelDBGrid(DataArea());
    grdWykaz->setObjectName("grdWykaz");
    DataLayout()->addWidget(grdWykaz, 1);
    memRealizacja = new QPlainTextEdit(DataArea());
    memRealizacja->setObjectName("memRealizacja");
    memRealizacja->setReadOnly(true);
    memRealizacja->setMaximumHeight(110);
    DataLayout()->addWidget(memRealizacja);

    btnCancel->hide();
    acnCancel->setVisible(false);

    // Shared by all the condition controls. seStrona is deliberately not connected: turning a page
    // must not count as a new search, or it would jump straight back to page 1.
    auto zmiana = [this] {
        if (!ustawianie_)
            ZmianaWarunkow();
    };
    connect(cbDataOd, &QCheckBox::toggled, this, zmiana);
    connect(cbDataDo, &QCheckBox::toggled, this, zmiana);
    connect(edDataOd, &QDateEdit::dateChanged, this, zmiana);
    connect(edDataDo, &QDateEdit::dateChanged, this, zmiana);
    connect(edNazwaLeku, &QLineEdit::textChanged, this, zmiana);
    rgStatus->OnChange = [zmiana](TQelRadioGroup&) { zmiana(); };
    // Errors are handled inside the slot because an exception must not pass through Qt's signal
    // delivery. SilentAbort ends the fetch without a message; other standard exceptions are shown
    // to the user.
    connect(btnPobierz, &QPushButton::clicked, this, [this] {
        try {
            PobierzWykaz();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    });
}

void TdlgWystawioneRecepty::Install()
{
    // Resolved before anything else is touched, so without a parameter object or a module the
    // dialog stops here with its controls unchanged.
    auto* m = ParamObject ? ParamObject->GetQelObjectAs<ModulNazwany<TdmE_recepta>>("dmE_recepta") : nullptr;
    modul_ = m ? m->modul : nullptr;
    if (!modul_)
        throw Error("Brak modułu wymiany recept z P1");
    // Setting the dates fires dateChanged; the flag holds those signals back, and one explicit
    // ZmianaWarunkow follows below.
    ustawianie_ = true;
    // The default range, the last 90 days up to today, is set only once, so later calls keep the
    // dates the user entered. They limit the search only when their boxes are ticked.
    if (pierwszaInstalacja_) {
        const TDateTime dzis = Today();
        edDataOd->setDate(ToQDate(dzis - 90));
        edDataDo->setDate(ToQDate(dzis));
        pierwszaInstalacja_ = false;
    }
    ustawianie_ = false;
    ZmianaWarunkow();
    if (!Wykaz.Active())
        Wykaz.CreateDataSet();
    Wykaz.SetLogChanges(false);
    grdWykaz->SetDataSet(&Wykaz);
    // Rodzaj and DoRealizacji are filled for each row but have no column here; Realizacja is a
    // longer text and goes to the memo.
    grdWykaz->SetColumns({{"DataWyst", "Data wyst."},
                          {"RealOd", "Real. od"},
                          {"RealDo", "Real. do"},
                          {"Nazwa", "Nazwa"},
                          {"Status", "Status"},
                          {"Ilosc", "Ilość"},
                          {"Opakowanie", "Opakowanie"},
                          {"Odplatnosc", "Odpł."}});
    Wykaz.AfterScroll = [this](TQelClientDataSet&) { PokazRealizacje(); };
    TdlgDialogs::Install();
}

// The old total no longer fits the new conditions, so the label and the page range are reset
// together. The flag stays set until a fetch succeeds.
void TdlgWystawioneRecepty::ZmianaWarunkow()
{
    lblIlosc->clear();
    najwyzszaStrona_ = 1;
    seStrona->setRange(1, 1);
    seStrona->setValue(1);
    zmienioneWarunki_ = true;
}

void TdlgWystawioneRecepty::PobierzWykaz()
{
    if (!modul_)
        throw Error("Brak modułu wymiany recept z P1");
    // An unticked box sends 0 whatever date its editor shows, which leaves that end of the period
    // open.
    const TDateTime od = cbDataOd->isChecked() ? FromQDate(edDataOd->date()) : 0;
    const TDateTime do_ = cbDataDo->isChecked() ? FromQDate(edDataDo->date()) : 0;
    if (!Wykaz.Active())
        Wykaz.CreateDataSet();
    Wykaz.SetLogChanges(false);
    // The old rows go before the search, so a failed search leaves an empty list, not results of
    // earlier conditions.
    Wykaz.EmptyDataSet();
    std::vector<WierszWykazuRecept> wiersze;
    int ilosc = 0;
    {
        // The block limits the guard's life to the search itself: it ends before the messages
        // below, and also when the search throws.
        rekord::Klepsydra k;
        // Pages are counted from 1 on screen and from 0 in the call, so page 3 is sent as 2. The
        // total of matches comes back in ilosc, the rows of this page in wiersze.
        modul_->WyszukiwanieRecept(od, do_, edNazwaLeku->text().toStdString(), rgStatus->ItemIndex() - 1,
                                   seStrona->value() - 1, wiersze, kRozmiarStrony, ilosc);
    }
    for (const WierszWykazuRecept& w : wiersze) {
        Wykaz.Append();
        Wykaz.FieldByName("DataWyst").SetValue(Data(w.DataWyst));
        Wykaz.FieldByName("RealOd").SetValue(Data(w.RealOd));
        Wykaz.FieldByName("RealDo").SetValue(Data(w.RealDo));
        Wykaz.FieldByName("Nazwa").SetAsString(w.Nazwa);
        Wykaz.FieldByName("Rodzaj").SetAsString(w.Rodzaj);
        Wykaz.FieldByName("Status").SetAsString(w.Status);
        // Derived from the status text: a status containing ", do realizacji" gives true, one
        // without that ending phrase gives false. The match is exact, including the comma and
        // letter case.
        Wykaz.FieldByName("DoRealizacji").SetValue(Variant(w.Status.find(", do realizacji") != std::string::npos));
        Wykaz.FieldByName("Ilosc").SetAsString(w.Ilosc);
        Wykaz.FieldByName("Opakowanie").SetAsString(w.Opakowanie);
        Wykaz.FieldByName("Odplatnosc").SetAsString(w.Odplatnosc);
        Wykaz.FieldByName("Realizacja").SetAsString(w.Realizacja);
        Wykaz.Post();
    }
    Wykaz.First();
    // Called explicitly so that the memo is also cleared when the search returned no rows.
    PokazRealizacje();
    // The flag is copied before it is cleared, since the page count below still depends on it. A
    // search that throws never gets here, so the next successful one still counts the pages.
    const bool zmienione = zmienioneWarunki_;
    zmienioneWarunki_ = false;
    if (Wykaz.IsEmpty()) {
        lblIlosc->clear();
        InfoMessage("Brak danych");
        return;
    }
    if (zmienione) {
        // Division rounded up: a total of exactly one full page gives 1, one row more gives 2. The
        // check below keeps at least one page, as the spin box range starts at 1.
        najwyzszaStrona_ = (ilosc + kRozmiarStrony - 1) / kRozmiarStrony;
        if (najwyzszaStrona_ < 1)
            najwyzszaStrona_ = 1;
        // After a change of conditions the range was 1 to 1, so the page just fetched is the
        // first; it stays selected while the range widens.
        const int strona = seStrona->value();
        seStrona->setRange(1, najwyzszaStrona_);
        seStrona->setValue(strona);
        lblIlosc->setText(QString::fromStdString("Wyszukano pozycji : " + std::to_string(ilosc) + " (stron : " +
                                                 std::to_string(najwyzszaStrona_) + ")"));
    }
    InfoMessage("Dane pobrano");
}

void TdlgWystawioneRecepty::PokazRealizacje()
{
    // The field is read only when there is a current row; a closed or empty list gives an empty
    // memo.
    memRealizacja->setPlainText(Wykaz.Active() && !Wykaz.IsEmpty()
                                    ? QString::fromStdString(Wykaz.FieldByName("Realizacja").AsString())
                                    : QString());
}

} // namespace qel
