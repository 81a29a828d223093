/*
 * Shows and prints the history of a firm's VAT or bank-account checks, and offers a dialog for
 * keeping accounts from a reply. TskTestyVat reads the history through dm_, which points to its
 * own module or to one set beforehand; TskTestyKont adds a panel that follows the grid's current
 * row and parses that row's stored reply. Panel, message and printing share the dataset Testy, so
 * code that needs the grid's row positions the dataset first. The dialog reads RP_Dane, which has
 * to be filled before it is built.
 */
#include "sTestyVat.h"

#include "QelActions.h"
#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelIdentyfikatory.h"
#include "QelText.h"
#include "QelUserInteraction.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// With a format the field is read as a date, and a null gives an empty text rather than a
// formatted zero date. Without one the text is trimmed.
std::string Field(TQelClientDataSet& ds, const char* name, const char* format = nullptr)
{
    DataSetField& f = ds.FieldByName(name);
    if (format)
        return f.IsNull() ? std::string() : FormatDateTime(format, f.AsDateTime());
    return Trim(f.AsString());
}

// The characters of a UTF-8 text from position `from` on.
std::string CharsFrom(const std::string& text, std::size_t from)
{
    // LeftChars counts characters while substr counts bytes, so the byte length of the left part
    // marks where the rest begins. For "ąb" from 1 the left part takes 2 bytes and "b" remains.
    return text.substr(LeftChars(text, from).size());
}

// A row cut into its first line and indented continuation lines.
void Pieces(std::vector<std::string>& out, const std::string& text, std::size_t first, std::size_t indent,
            std::size_t next)
{
    // With 110, 56 and 60, a text of 200 characters gives a line of 110, then 56 spaces with 60
    // characters, then 56 spaces with the last 30. An empty text still gives one empty line.
    out.push_back(LeftChars(text, first));
    std::string rest = CharsFrom(text, first);
    // next must be above zero, or rest would never get shorter and the loop would not end.
    while (!rest.empty()) {
        out.push_back(std::string(indent, ' ') + LeftChars(rest, next));
        rest = CharsFrom(rest, next);
    }
}

std::string JoinLines(const std::vector<std::string>& lines, const char* separator)
{
    std::string out;
    for (const std::string& line : lines) {
        // The test is on the text collected so far, so empty lines at the start add no separator.
        if (!out.empty())
            out += separator;
        out += line;
    }
    return out;
}

} // namespace

TskTestyVat::TskTestyVat(QWidget* parent) : TskTestyVat(false, parent) {}

TskTestyVat::TskTestyVat(bool konta, QWidget* parent) : TqelSeekForm(parent), konta_(konta)
{
    setObjectName(konta ? "skTestyKont" : "skTestyVat");
    caption_ = konta ? QStringLiteral("Historia sprawdzeń kont bankowych") : QStringLiteral("Historia sprawdzeń VAT");
    setWindowTitle(caption_);
    SeekEdit()->hide();
    ResultKeyField = "FIRMA";
    if (konta)
        GridColumns = {{"KIEDY", "Kiedy testowano"}, {"STAN_NA", "Stan na dzień"}, {"ID", "Identyfikator"},
                       {"ODPOWIEDZ", "Opis"}};
    else
        GridColumns = {{"KIEDY", "Kiedy testowano"}, {"STAN_NA", "Stan na dzień"}, {"ODPOWIEDZ", "Odpowiedź"}};
    actDrukuj = new TQelAction(QStringLiteral("Drukuj"), ActionList());
    actDrukuj->SetActionStates("[FORM]\nISDATA");
    actDrukuj->OnExecute = [this](TQelAction&) {
        if (!AskYesNo(konta_ ? "Czy drukować historię sprawdzeń kont bankowych ?"
                             : "Czy drukować historię sprawdzeń VAT ?"))
            return;
        // A QPrinter built without settings stands for the system's default printer; no dialog
        // asks for another.
        QPrinter printer;
        Drukuj(printer);
    };
    auto* print = new QPushButton(actDrukuj->text(), this);
    print->setObjectName("btnDrukuj");
    actDrukuj->LinkControl(print);
    connect(print, &QPushButton::clicked, actDrukuj, &QAction::trigger);
    ButtonLayout()->insertWidget(1, print);
}

TskTestyVat::~TskTestyVat() = default;

void TskTestyVat::Install()
{
    // dm_ is already set when TskTestyKont has put a caller's module there, or on a repeated
    // install. Otherwise own_ holds the new module and dm_ merely points to it.
    if (!dm_) {
        own_ = std::make_unique<TdmFirmy>(LookUpSystem(), ProgramFirmyContext());
        dm_ = own_.get();
    }
    // caption_ keeps the bare title, so a repeated install replaces the firm's name instead of
    // adding another one.
    setWindowTitle(caption_ + " : " + Qs(ArgsAsString(1)));
    OpenData(false);
    TqelSeekForm::Install();
    // The last row becomes current; this has to follow the base Install, as the rows are counted
    // in the grid.
    if (Grid()->rowCount() > 0)
        Grid()->setCurrentCell(Grid()->rowCount() - 1, 0);
}

void TskTestyVat::OpenData(bool)
{
    dm_->TestyOtworz(ArgsAsInteger(0), konta_);
    dm_->Testy.FieldDefByName("KIEDY").DisplayFormat = "dd-mm-yyyy hh:nn:ss";
    dm_->Testy.FieldDefByName("STAN_NA").DisplayFormat = "dd-mm-yyyy";
}

std::vector<std::string> TskTestyVat::LinieWydruku()
{
    std::vector<std::string> out;
    TQelClientDataSet& ds = dm_->Testy;
    // The walk leaves the dataset past its last record, so whoever needs the grid's row afterwards
    // has to set the record again, as PokazBiezacy does.
    for (ds.First(); !ds.Eof(); ds.Next())
        Pieces(out,
               Field(ds, "KIEDY", "dd-mm-yyyy hh:nn:ss") + " na " + Field(ds, "STAN_NA", "dd-mm-yyyy") + " > " +
                   Field(ds, "ODPOWIEDZ"),
               110, 56, 60);
    return out;
}

void TskTestyVat::Drukuj(QPrinter& printer)
{
    const std::vector<std::string> lines = LinieWydruku();
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("Nie można rozpocząć wydruku");
    QFont font = painter.font();
    // The account history gets the smaller font, as its lines run to 120 characters against 110
    // for VAT.
    font.setPointSize(konta_ ? 9 : 10);
    painter.setFont(font);
    // Measured for the printer, whose resolution differs from the screen's; screen metrics would
    // give the wrong line spacing on paper.
    const QFontMetrics metrics(font, &printer);
    // Spacing of 1.2 times the font height in whole numbers: a height of 50 gives 60.
    const int lineHeight = metrics.height() * 12 / 10;
    const int left = metrics.horizontalAdvance(QStringLiteral("WW"));
    // drawText takes the baseline, so starting at zero would put the text above the page's edge.
    int y = 2 * lineHeight;
    painter.drawText(left, y, windowTitle());
    y += 2 * lineHeight;
    int printed = 0;
    for (const std::string& line : lines) {
        ++printed;
        if (printed > 1 && printed % 50 == 0) {
            printer.newPage();
            y = 2 * lineHeight;
        }
        painter.drawText(left, y, Qs(line));
        y += lineHeight;
    }
    painter.end();
}

// --- white-list history ----------------------------------------------------------------

TskTestyKont::TskTestyKont(QWidget* parent) : TskTestyVat(true, parent)
{
    auto* panel = new QWidget(Client());
    auto* form = new QFormLayout(panel);
    lbKonto = new QLabel(panel);
    lbKonto->setObjectName("lbKonto");
    edNazwa = new QLineEdit(panel);
    edNIP = new QLineEdit(panel);
    edRegon = new QLineEdit(panel);
    edKRS = new QLineEdit(panel);
    edStatusVat = new QLineEdit(panel);
    meReprezentanci = new QPlainTextEdit(panel);
    meKonta = new QPlainTextEdit(panel);
    for (QLineEdit* e : {edNazwa, edNIP, edRegon, edKRS, edStatusVat})
        e->setReadOnly(true);
    meReprezentanci->setReadOnly(true);
    meKonta->setReadOnly(true);
    meReprezentanci->setMaximumHeight(70);
    meKonta->setMaximumHeight(70);
    form->addRow(lbKonto);
    form->addRow(QStringLiteral("Nazwa"), edNazwa);
    form->addRow(QStringLiteral("NIP"), edNIP);
    form->addRow(QStringLiteral("Regon"), edRegon);
    form->addRow(QStringLiteral("KRS"), edKRS);
    form->addRow(QStringLiteral("Status VAT"), edStatusVat);
    form->addRow(QStringLiteral("Reprezentanci"), meReprezentanci);
    form->addRow(QStringLiteral("Konta"), meKonta);
    ClientLayout()->addWidget(panel);
    // An unreadable reply in the newly chosen row is reported here, since an exception must not
    // travel through Qt's signal handling.
    connect(Grid(), &QTableWidget::currentCellChanged, this, [this] {
        try {
            PokazBiezacy();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    actKomunikat = new TQelAction(QStringLiteral("Otrzymany komunikat"), ActionList());
    actKomunikat->SetActionStates("[FORM]\nISDATA");
    actKomunikat->OnExecute = [this](TQelAction&) {
        TQelClientDataSet& ds = dm_->Testy;
        // Grid rows count from 0 and records from 1, so row 0 is record 1. With no current row the
        // dataset stays where it is.
        if (Grid()->currentRow() >= 0)
            ds.SetRecNo(Grid()->currentRow() + 1);
        ShowInfoOptions options;
        options.caption = "Komunikat";
        options.onlyOK = true;
        ShowInfo(ds.FieldByName("DANE").AsString(), options);
    };
    auto* button = new QPushButton(actKomunikat->text(), this);
    button->setObjectName("btnKomunikat");
    actKomunikat->LinkControl(button);
    connect(button, &QPushButton::clicked, actKomunikat, &QAction::trigger);
    ButtonLayout()->insertWidget(2, button);
}

void TskTestyKont::Install()
{
    // Has to come before the base Install, which creates a module of its own when dm_ is still
    // null.
    if (external_)
        dm_ = external_;
    TskTestyVat::Install();
    // Called directly because the signal does not come when the current cell stays the same, for
    // instance with an empty list.
    PokazBiezacy();
}

void TskTestyKont::PokazBiezacy()
{
    TQelClientDataSet& ds = dm_->Testy;
    // Emptied first, so that neither an early return nor a missing section leaves the previous
    // row's data on show.
    for (QLineEdit* e : {edNazwa, edNIP, edRegon, edKRS, edStatusVat})
        e->clear();
    meReprezentanci->clear();
    meKonta->clear();
    lbKonto->clear();
    if (!ds.Active() || ds.IsEmpty() || Grid()->currentRow() < 0)
        return;
    ds.SetRecNo(Grid()->currentRow() + 1);
    // The parsed reply lies in the module's shared RP_Dane, which the next row overwrites; dane is
    // a reference to it and not a copy.
    dm_->RP_UtworzDane(ds.FieldByName("DANE").AsString());
    const TQelParamList& dane = dm_->RP_Dane;
    // A row of type "S" concerns a single account, whose number is the part of ODPOWIEDZ after the
    // first colon: "x: 123" gives "123", and a text without a colon gives an empty number. The
    // firm's fields stay empty for it.
    if (Field(ds, "TYP") == "S") {
        const std::string opis = Field(ds, "ODPOWIEDZ");
        const auto colon = opis.find(':');
        const std::string konto = colon == std::string::npos ? std::string() : Trim(opis.substr(colon + 1));
        lbKonto->setText(Qs(TdmFirmy::OpisPrzypisaniaKonta(konto, dane.ReadAsString("Ogolne", "accountAssigned") == "TAK")));
        return;
    }
    edNazwa->setText(Qs(dane.ReadAsString("Ogolne", "nazwa")));
    edNIP->setText(Qs(dane.ReadAsString("Ogolne", "nip")));
    edRegon->setText(Qs(dane.ReadAsString("Ogolne", "regon")));
    edKRS->setText(Qs(dane.ReadAsString("Ogolne", "krs")));
    edStatusVat->setText(Qs(dane.ReadAsString("Ogolne", "statusVat")));
    if (const ParamSection* s = dane.FindSection("Reprezentanci"))
        meReprezentanci->setPlainText(Qs(JoinLines(s->Lines(), "\n")));
    if (const ParamSection* s = dane.FindSection("Konta"))
        meKonta->setPlainText(Qs(JoinLines(s->Lines(), "\n")));
}

std::vector<std::string> TskTestyKont::LinieWydruku()
{
    std::vector<std::string> out;
    TQelClientDataSet& ds = dm_->Testy;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        Pieces(out,
               Field(ds, "KIEDY", "dd-mm-yyyy hh:nn:ss") + " (" + Field(ds, "ID") + ")" + " na " +
                   Field(ds, "STAN_NA", "dd-mm-yyyy") + " > " + Field(ds, "ODPOWIEDZ"),
               120, 35, 85);
        // Each record is parsed into a list of its own, so printing leaves RP_Dane, and with it
        // the data of the row on show, unchanged.
        TQelParamList dane;
        try {
            CzytajOdpowiedzWykazu(ds.FieldByName("DANE").AsString(), dane);
        } catch (const Error&) {
            continue;   // a stored reply that no longer reads prints its line only
        }
        if (Field(ds, "TYP") == "S") {
            const std::string opis = Field(ds, "ODPOWIEDZ");
            const auto colon = opis.find(':');
            // The 35 spaces match the indent of the continuation lines made by Pieces above.
            out.push_back(std::string(35, ' ') +
                          TdmFirmy::OpisPrzypisaniaKonta(colon == std::string::npos ? "" : Trim(opis.substr(colon + 1)),
                                                         dane.ReadAsString("Ogolne", "accountAssigned") == "TAK"));
        } else if (const ParamSection* s = dane.FindSection("Konta")) {
            for (const std::string& konto : s->Lines())
                out.push_back(std::string(35, ' ') + FormatujNumerKonta(konto));
        }
    }
    return out;
}

// --- bank-account dialog ------------------------------------------------------------------

TdlgKontaBankowe::TdlgKontaBankowe(TdmFirmy& firmy, const std::string& data, QWidget* parent)
    : TdlgDialogs(parent), firmy_(firmy)
{
    setObjectName("dlgKontaBankowe");
    setWindowTitle(Qs("Konta bankowe i inne dane na dzień :  : " + data));
    // The reply is read here, once, into the controls. firmy itself is kept by reference for
    // Zapamietaj and must outlive the dialog.
    const TQelParamList& dane = firmy.RP_Dane;
    QVBoxLayout* layout = DataLayout();
    QWidget* area = DataArea();
    auto* form = new QFormLayout;
    auto readOnly = [area](const std::string& text, const char* name) {
        auto* e = new QLineEdit(Qs(text), area);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    edNazwa = readOnly(dane.ReadAsString("Ogolne", "nazwa"), "Nazwa");
    form->addRow(QStringLiteral("Nazwa"), edNazwa);
    form->addRow(QStringLiteral("NIP"), readOnly(dane.ReadAsString("Ogolne", "nip"), "NIP"));
    form->addRow(QStringLiteral("Regon"), readOnly(dane.ReadAsString("Ogolne", "regon"), "Regon"));
    form->addRow(QStringLiteral("KRS"), readOnly(dane.ReadAsString("Ogolne", "krs"), "KRS"));
    form->addRow(QStringLiteral("Status VAT"), readOnly(dane.ReadAsString("Ogolne", "statusVat"), "StatusVat"));
    meReprezentanci = new QPlainTextEdit(area);
    meReprezentanci->setObjectName("Reprezentanci");
    meReprezentanci->setReadOnly(true);
    if (const ParamSection* s = dane.FindSection("Reprezentanci"))
        meReprezentanci->setPlainText(Qs(JoinLines(s->Lines(), "\n")));
    form->addRow(QStringLiteral("Reprezentanci"), meReprezentanci);
    lbKonta = new QListWidget(area);
    lbKonta->setObjectName("Konta");
    if (const ParamSection* s = dane.FindSection("Konta"))
        for (const std::string& konto : s->Lines())
            lbKonta->addItem(Qs(konto));
    form->addRow(QStringLiteral("Konta"), lbKonta);
    layout->addLayout(form);
    cbWykaz = new QCheckBox(QStringLiteral("Zapamiętaj wykaz kont"), area);
    cbWykaz->setObjectName("cbWykaz");
    cbWskazane = new QCheckBox(QStringLiteral("Zapamiętaj wskazane konto"), area);
    cbWskazane->setObjectName("cbWskazane");
    layout->addWidget(cbWykaz);
    layout->addWidget(cbWskazane);
    // Without accounts both boxes are disabled, and Zapamietaj then passes false for each.
    const bool any = lbKonta->count() > 0;
    cbWykaz->setEnabled(any);
    cbWskazane->setEnabled(any);
    // A current row from the start means that the box for the indicated account works without a
    // click in the list.
    if (any)
        lbKonta->setCurrentRow(0);
    acnOK->OnExecute = [this](TQelAction&) { Zapamietaj(); };
    resize(560, 520);
}

void TdlgKontaBankowe::Zapamietaj()
{
    // currentItem() is null for an empty list; the account is then passed as an empty text.
    const std::string konto = lbKonta->currentItem() ? lbKonta->currentItem()->text().toStdString() : std::string();
    firmy_.ZapamietajKonta(cbWykaz->isEnabled() && cbWykaz->isChecked(),
                           cbWskazane->isEnabled() && cbWskazane->isChecked(), konto);
}

void PodatnikNIP(TdmFirmy& firmy, TDateTime data, QWidget* parent)
{
    // Uses the current record of Firmy, which must therefore stand on the wanted firm. The query
    // runs first because the dialog's constructor reads its result; if it throws, no dialog opens.
    firmy.RP_NIP(firmy.Firmy.FieldByName("KLUCZ").AsInteger(), firmy.Firmy.FieldByName("NIP").AsString(), data);
    TdlgKontaBankowe dialog(firmy, FormatDateTime("dd-mm-yyyy", data), parent);
    dialog.exec();
}

} // namespace qel
