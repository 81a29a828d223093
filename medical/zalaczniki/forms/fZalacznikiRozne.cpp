/*
 * Shows the attachments of one document and lets the user add, describe, scan, export, send and
 * delete them. The records live in z_, built over dokumenty_. Install opens them, Wykaz fills the
 * combo box and Pokaz clears the previous view, then picks a page by the content kind of the
 * current record. Most changes follow the same path: alter the data through z_, rebuild the list,
 * show the current record, refresh the form states. Both DICOM pages draw from the single obraz_,
 * so it has to be detached from them before it is replaced. The dataset's edit state decides
 * whether a redraw or a save may happen.
 */
#include "fZalacznikiRozne.h"

#include "PobieranieDicom.h"
#include "PodgladDicom.h"
#include "QelContentKinds.h"
#include "QelErrors.h"
#include "QelNazwyKontrolek.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dlgSkanowanie.h"
#include "oDaneWizyty.h"

#include <QAudioOutput>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <cmath>
#include <filesystem>

namespace qel {

namespace fs = std::filesystem;

namespace {

// Opening of the DICOM messages; the reader's own reason follows after " : " when there is one.
const char* const kBrakDicom = "Brak możliwości obsługi danych DICOM";

// Removes a working file whose contents are already in memory. An empty name is ignored.
void UsunPlik(const std::string& plik)
{
    // The error_code overload keeps a failed removal from throwing, so a locked or already deleted
    // file does not spoil the display of contents that were read correctly.
    std::error_code ec;
    if (!plik.empty())
        fs::remove(plik, ec);
}

// "name|patterns|name|patterns" as the Qt dialog's filters; the chosen one's index.
QStringList FiltryQt(const std::string& filtr)
{
    QStringList wynik;
    const QStringList czesci = QString::fromStdString(filtr).split('|');
    // Takes the pieces two at a time; an odd piece at the end has no patterns and is dropped. For
    // example "Obrazy (*.bmp)|*.bmp;*.png" gives the single filter "Obrazy (*.bmp *.png)".
    for (int i = 0; i + 1 < czesci.size(); i += 2) {
        QString nazwa = czesci[i];
        // Patterns already written in the name are cut off, otherwise they would stand beside the
        // ones appended below, and Qt reads the parentheses as the pattern list.
        const int nawias = nazwa.indexOf(" (");
        if (nawias >= 0)
            nazwa = nazwa.left(nawias);
        QString wzory = czesci[i + 1];
        // Qt separates the patterns of one filter with spaces, not semicolons.
        wzory.replace(';', ' ');
        wynik << nazwa + " (" + wzory + ")";
    }
    return wynik;
}

// Builds a spin box owned by its parent. The range is set before the caller connects signals, so
// no handler sees the value move. The tooltip may be null.
QSpinBox* Licznik(QWidget* rodzic, const char* nazwa, int min, int max, const char* podpowiedz)
{
    auto* s = new QSpinBox(rodzic);
    s->setObjectName(nazwa);
    s->setRange(min, max);
    if (podpowiedz)
        s->setToolTip(QString::fromUtf8(podpowiedz));
    return s;
}

// Slider counterpart of Licznik; the object name lets the control be found by name.
QSlider* Suwak(QWidget* rodzic, const char* nazwa, Qt::Orientation o, int min, int max)
{
    auto* s = new QSlider(o, rodzic);
    s->setObjectName(nazwa);
    s->setRange(min, max);
    return s;
}

} // namespace

// Reads the node that DICOM files are sent to. Each default of WezelWysylania is passed as the
// fallback of its own setting, so a missing entry leaves that field as it was, and null settings
// return the defaults untouched.
WezelWysylania WezelWysylaniaStanowiska(const TQelParamList* ustawienia)
{
    WezelWysylania w;
    if (!ustawienia)
        return w;
    w.Host = ustawienia->ReadAsString("DICOM", "WYSLIJHOST", w.Host);
    w.Port = ustawienia->ReadAsInteger("DICOM", "WYSLIJPORT", w.Port);
    w.TytulWywolujacy = ustawienia->ReadAsString("DICOM", "WYSLIJAETWYWOLUJACY", w.TytulWywolujacy);
    w.TytulWywolywany = ustawienia->ReadAsString("DICOM", "WYSLIJAETWYWOLYWANY", w.TytulWywolywany);
    return w;
}

// Replaceable source of the documents module. The returned reference can be assigned to; the
// constructor reads it, so a change affects only forms created afterwards. While it is empty the
// constructor turns to dmSystem().
std::function<std::unique_ptr<TdmDokumenty>()>& TfrmZalacznikiRozne::Dokumenty()
{
    static std::function<std::unique_ptr<TdmDokumenty>()> fabryka;
    return fabryka;
}

// Replaceable file chooser shared by all forms of this class: filter list, preselected filter, and
// true for saving. Callers take an empty result as a cancelled choice.
TfrmZalacznikiRozne::Wybor& TfrmZalacznikiRozne::WyborPliku()
{
    static Wybor wybor = [](const std::string& filtr, const std::string& wybrany, bool zapis) {
        const QStringList filtry = FiltryQt(filtr);
        QString wybranyQt;
        // Only the part before " (" is compared, because FiltryQt has rewritten the patterns and a
        // whole filter text would no longer match. If several filters begin with that name, the
        // last one is preselected.
        for (const QString& f : filtry)
            if (f.startsWith(QString::fromStdString(wybrany).section(" (", 0, 0)))
                wybranyQt = f;
        const QString f = filtry.join(";;");
        return (zapis ? QFileDialog::getSaveFileName(nullptr, QString(), QString(), f, &wybranyQt)
                      : QFileDialog::getOpenFileName(nullptr, QString(), QString(), f, &wybranyQt))
            .toStdString();
    };
    return wybor;
}

// Replaceable source of the destination node. The default reads the settings at each call, not
// once, so Wyslij works with their values at the moment of sending. Without a running program the
// node keeps its defaults.
std::function<WezelWysylania()>& TfrmZalacznikiRozne::Wezel()
{
    static std::function<WezelWysylania()> wezel = [] {
        TQelProgram* program = TQelProgram::Current();
        return WezelWysylaniaStanowiska(program ? &program->IniFile() : nullptr);
    };
    return wezel;
}

// Finds an action by its object name; the result is null when the name belongs to no TQelAction,
// so callers must test it.
TQelAction* TfrmZalacznikiRozne::Akcja(const std::string& nazwa) const
{
    return qobject_cast<TQelAction*>(AkcjaNazwana(*ActionList(), nazwa));
}

// Builds all pages and connects their controls once; no record is read until Install. Which pages
// are visible is settled later by Pokaz.
TfrmZalacznikiRozne::TfrmZalacznikiRozne(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmZalacznikiRozne");
    setWindowTitle(QStringLiteral("Załączniki"));
    // Video through the media library's own decoder, which needs no system
    // media plug-ins; chosen before the first video widget exists.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // An assigned factory takes precedence over the system module. If neither gives a documents
    // module, z_ stays null: the form can still be constructed, but Install refuses to go on. That
    // is why the handlers connected below test z_ first.
    if (Dokumenty())
        dokumenty_ = Dokumenty()();
    else if (dmSystem())
        dokumenty_ = std::make_unique<TdmDokumenty>(*dmSystem());
    if (dokumenty_) {
        z_ = std::make_unique<ZalacznikiRozne>(*dokumenty_);
        // Passes the data object's result notice on to the form's own listeners through Wynik.
        z_->FOnSetResult = [this](TQelClientDataSet&) { Wynik(); };
    }

    // Creates an action owned by the action list. The states text names the form states the action
    // depends on; ActionListQelTestForm supplies ISDATA, EDIT, DICOM and DICOMPDF.
    auto akcja = [this](const char* tekst, const char* nazwa, const char* stany, std::function<void()> f) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        a->OnExecute = [f = std::move(f)](TQelAction&) { f(); };
        return a;
    };
    // The handler is empty because the button opens its menu at once; the action supplies the
    // caption and the enabled state, while the four menu actions do the adding.
    actNowy = akcja("Nowy", "actNowy", "[FORM]\nCANEDIT", [] {});
    actGrafika = akcja("Plik graficzny", "actGrafika", "", [this] { DodajZMenu("G", kFiltrGrafiki); });
    actPDF = akcja("Plik PDF", "actPDF", "", [this] { DodajZMenu("P", kFiltrPdf); });
    actDICOM = akcja("Plik w standardzie DICOM", "actDICOM", "", [this] { DodajZMenu("D", kFiltrDicom); });
    actVideo = akcja("Plik video", "actVideo", "", [this] { DodajZMenu("A", kFiltrWideo); });
    actUsun = akcja("Usuń", "actUsun", "[FORM]\nCANEDIT\nISDATA", [this] { Usun(); });
    actDoPliku = akcja("Do pliku", "actDoPliku", "[FORM]\nISDATA", [this] { DoPliku(); });
    actSkanuj = akcja("Skanuj", "actSkanuj", "[FORM]\nCANEDIT", [this] { Skanuj(); });
    // A PDF carried inside a DICOM file is excluded from sending; Wyslij repeats this test before
    // it touches the network.
    actWyslij = akcja("Wyślij", "actWyslij", "[FORM]\nISDATA\nDICOM\n!DICOMPDF", [this] { Wyslij(); });
    actZapisz = akcja("", "actZapisz", "[FORM]\nEDIT", [this] { ZapiszOpis(); });
    actCanEdit = akcja("", "actCanEdit", "[FORM]\nCANEDIT\nISDATA", [] {});

    auto* l = ClientLayout();
    lbPacjent = new QLabel(Client());
    lbPacjent->setObjectName("lbPacjent");
    l->addWidget(lbPacjent);
    auto* gora = new QHBoxLayout;
    WykazGrafiki = new QComboBox(Client());
    WykazGrafiki->setObjectName("WykazGrafiki");
    WykazGrafiki->setMinimumWidth(160);
    edOpis = new QLineEdit(Client());
    edOpis->setObjectName("edOpis");
    edOpis->setMaxLength(200);
    gora->addWidget(WykazGrafiki);
    gora->addWidget(edOpis, 1);
    // The buttons enter the row in the order of the calls, and each takes its text and enabled
    // state from its action.
    auto przycisk = [this, gora](TQelAction* a, const char* nazwa) {
        auto* b = new QToolButton(Client());
        b->setObjectName(nazwa);
        b->setDefaultAction(a);
        gora->addWidget(b);
        return b;
    };
    QToolButton* btnNowy = przycisk(actNowy, "btnNowy");
    auto* menu = new QMenu(btnNowy);
    menu->addAction(actGrafika);
    menu->addAction(actPDF);
    menu->addAction(actDICOM);
    menu->addAction(actVideo);
    btnNowy->setMenu(menu);
    btnNowy->setPopupMode(QToolButton::InstantPopup);
    przycisk(actUsun, "btnUsun");
    przycisk(actDoPliku, "btnDoPliku");
    przycisk(actSkanuj, "btnSkanuj");
    przycisk(actWyslij, "btnWyslij");
    QToolButton* btnZapisz = przycisk(actZapisz, "btnZapisz");
    btnZapisz->setToolTip(QStringLiteral("Zapisz"));
    btnZapisz->setText(QStringLiteral("Zapisz"));
    cbDopasowanie = new QCheckBox(QStringLiteral("Dopasowanie"), Client());
    cbDopasowanie->setObjectName("cbDopasowanie");
    cbDopasowanie->setChecked(true);
    gora->addWidget(cbDopasowanie);
    l->addLayout(gora);

    pcStrony = new QTabWidget(Client());
    pcStrony->setObjectName("pcStrony");
    l->addWidget(pcStrony, 1);
    // Adds a page named for lookup. Pages are later hidden and shown through the tab index of
    // their widget, so their order here can change without touching that code.
    auto strona = [this](const char* nazwa, const char* tytul) {
        auto* w = new QWidget(pcStrony);
        w->setObjectName(nazwa);
        pcStrony->addTab(w, QString::fromUtf8(tytul));
        return w;
    };
    tsPusta = strona("tsPusta", "Brak");
    lbPusta = new QLabel(tsPusta);
    lbPusta->setObjectName("lbPusta");
    lbPusta->setAlignment(Qt::AlignCenter);
    lbPusta->setWordWrap(true);
    (new QVBoxLayout(tsPusta))->addWidget(lbPusta);

    tsGrafika = strona("tsGrafika", "Grafika");
    // The label inside the scroll area is either stretched with it or kept at picture size;
    // DopasowanieObrazu switches between the two.
    sbGrafika = new QScrollArea(tsGrafika);
    sbGrafika->setObjectName("sbGrafika");
    imGrafika = new QLabel;
    imGrafika->setObjectName("imGrafika");
    imGrafika->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sbGrafika->setWidget(imGrafika);
    (new QVBoxLayout(tsGrafika))->addWidget(sbGrafika);

    tsPDF = strona("tsPDF", "PDF");
    pdf_ = new QPdfDocument(this);
    pdfView = new QPdfView(tsPDF);
    pdfView->setObjectName("pdfView");
    pdfView->setDocument(pdf_);
    pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    (new QVBoxLayout(tsPDF))->addWidget(pdfView);

    // "DICOM 1": the adjustment panels around the picture.
    tsDICOM1 = strona("tsDICOM1", "DICOM 1");
    auto* d1 = new QVBoxLayout(tsDICOM1);
    pnlDicomGora = new QWidget(tsDICOM1);
    pnlDicomGora->setObjectName("pnlDicomGora");
    auto* pg = new QHBoxLayout(pnlDicomGora);
    pg->setContentsMargins(0, 0, 0, 0);
    seObraz = Licznik(pnlDicomGora, "seObraz", 0, 0, nullptr);
    tbRamka = Suwak(pnlDicomGora, "tbRamka", Qt::Horizontal, 0, 0);
    // Zoom in percent, 10 to 500, which the handler below turns into a factor of 0.1 to 5.0.
    tbZoom = Suwak(pnlDicomGora, "tbZoom", Qt::Horizontal, 10, 500);
    tbZoom->setValue(100);
    btnVideo = new QToolButton(pnlDicomGora);
    btnVideo->setObjectName("btnVideo");
    btnVideo->setText(QStringLiteral("Video"));
    btnVideo->setPopupMode(QToolButton::InstantPopup);
    auto* cineMenu = new QMenu(btnVideo);
    // The position in this array is the mode number given to UstawTrybCine and tested in KrokCine:
    // 0 stops, 1 and 2 run once, 3 and 5 loop, 4 swings to and fro. Reordering the captions would
    // change what they do.
    const char* tryby[] = {"Stop", "> Do przodu", "< Do tyłu", ">> Powtarzaj do przodu", "<> Oscylacje",
                           "<< Powtarzaj do tyłu"};
    for (int i = 0; i < 6; ++i)
        cineMenu->addAction(QString::fromUtf8(tryby[i]), this, [this, i] { UstawTrybCine(i); });
    btnVideo->setMenu(cineMenu);
    // The value times 100 is the frame interval in milliseconds, so 1 gives 100 ms and 5 gives 500
    // ms.
    seCine = Licznik(pnlDicomGora, "seCine", 1, 5, "Prędkość wyświetlania, 1 - szybko, 5 - wolno");
    seOdbicie = Licznik(pnlDicomGora, "seOdbicie", 0, 3, "Odbicie zwierciadlane");
    seRotacja = Licznik(pnlDicomGora, "seRotacja", 0, 3, "Rotacja");
    seKolumny = Licznik(pnlDicomGora, "seKolumny", 1, 1000000, nullptr);
    seWiersze = Licznik(pnlDicomGora, "seWiersze", 1, 1000000, nullptr);
    btnReset = new QPushButton(QStringLiteral("reset"), pnlDicomGora);
    btnReset->setObjectName("btnReset");
    for (QWidget* w : std::initializer_list<QWidget*>{seObraz, tbRamka, tbZoom, btnVideo, seCine, seOdbicie, seRotacja,
                                                      seKolumny, seWiersze, btnReset})
        pg->addWidget(w);
    d1->addWidget(pnlDicomGora);
    tbSzerokosc = Suwak(tsDICOM1, "tbSzerokosc", Qt::Horizontal, 0, 512);
    d1->addWidget(tbSzerokosc);
    auto* srodek = new QHBoxLayout;
    dicom1 = new PodgladDicom(tsDICOM1);
    dicom1->setObjectName("dicom1");
    // The embedded PDF has its own document and view in the same place as dicom1; PokazDicom shows
    // one of the two and hides the other.
    pdfDicomDok_ = new QPdfDocument(this);
    pdfDicom = new QPdfView(tsDICOM1);
    pdfDicom->setObjectName("pdfDicom");
    pdfDicom->setDocument(pdfDicomDok_);
    pdfDicom->hide();
    tbPoziom = Suwak(tsDICOM1, "tbPoziom", Qt::Vertical, 0, 1024);
    srodek->addWidget(dicom1, 1);
    srodek->addWidget(pdfDicom, 1);
    srodek->addWidget(tbPoziom);
    d1->addLayout(srodek, 1);

    // "DICOM 2": tools, slices, size, colours and the header.
    tsDICOM2 = strona("tsDICOM2", "DICOM 2");
    auto* d2 = new QVBoxLayout(tsDICOM2);
    auto* narzedzia = new QHBoxLayout;
    // The number beside each caption is the viewer's tool constant, and it also forms the button's
    // object name.
    const std::pair<const char*, int> przyciski[] = {{"Kontrast", PodgladDicom::Okno},
                                                     {"Dopasowanie kontrastu do wskazanego regionu", PodgladDicom::Region},
                                                     {"Powiększenie w miejscu wskazanym myszą", PodgladDicom::Lupa},
                                                     {"Pomiar odległości", PodgladDicom::Pomiar}};
    for (const auto& [tekst, n] : przyciski) {
        auto* b = new QToolButton(tsDICOM2);
        b->setObjectName(QStringLiteral("btnNarzedzie%1").arg(n));
        b->setText(QString::fromUtf8(tekst));
        b->setToolTip(QString::fromUtf8(tekst));
        b->setCheckable(true);
        // Buttons with a common parent exclude each other, so exactly one tool stays pressed.
        b->setAutoExclusive(true);
        b->setChecked(n == PodgladDicom::Okno);
        // The capture is written n = n because C++17 does not allow a structured binding to be
        // captured directly.
        connect(b, &QToolButton::clicked, this, [this, n = n] { NarzedzieDicom(n); });
        narzedzia->addWidget(b);
    }
    btnPoprzedni = new QPushButton(QStringLiteral("Poprzedni"), tsDICOM2);
    btnPoprzedni->setObjectName("btnPoprzedni");
    btnNastepny = new QPushButton(QStringLiteral("Następny"), tsDICOM2);
    btnNastepny->setObjectName("btnNastepny");
    lbPlaster = new QLabel(tsDICOM2);
    lbPlaster->setObjectName("lbPlaster");
    cbRozmiar = new QComboBox(tsDICOM2);
    cbRozmiar->setObjectName("cbRozmiar");
    // The order must match the percentages in the handler of cbRozmiar, where index 0 means fit to
    // the window.
    cbRozmiar->addItems({"Dopasuj", "50%", "100%", "150%", "200%"});
    cbKolory = new QComboBox(tsDICOM2);
    cbKolory->setObjectName("cbKolory");
    // The order must match the scheme array in the handler of cbKolory.
    cbKolory->addItems({"B&W", "Hot", "(-) B&W", "(-) Hot"});
    btnAtrybuty = new QPushButton(QStringLiteral("Atrybuty"), tsDICOM2);
    btnAtrybuty->setObjectName("btnAtrybuty");
    lbPomiar = new QLabel(tsDICOM2);
    lbPomiar->setObjectName("lbPomiar");
    for (QWidget* w : std::initializer_list<QWidget*>{btnPoprzedni, lbPlaster, btnNastepny, cbRozmiar, cbKolory,
                                                      btnAtrybuty, lbPomiar})
        narzedzia->addWidget(w);
    narzedzia->addStretch(1);
    d2->addLayout(narzedzia);
    auto* d2srodek = new QHBoxLayout;
    dicom2 = new PodgladDicom(tsDICOM2);
    dicom2->setObjectName("dicom2");
    memAtrybuty = new QPlainTextEdit(tsDICOM2);
    memAtrybuty->setObjectName("memAtrybuty");
    memAtrybuty->setReadOnly(true);
    memAtrybuty->hide();
    d2srodek->addWidget(dicom2, 2);
    d2srodek->addWidget(memAtrybuty, 1);
    d2->addLayout(d2srodek, 1);

    tsVideo = strona("tsVideo", "Video");
    auto* v = new QVBoxLayout(tsVideo);
    auto* ekran = new QVideoWidget(tsVideo);
    ekran->setObjectName("pnlVideo");
    v->addWidget(ekran, 1);
    tbPozycja = Suwak(tsVideo, "tbPozycja", Qt::Horizontal, 0, 0);
    v->addWidget(tbPozycja);
    auto* wp = new QHBoxLayout;
    // Kept because the player is not created until the first video is shown, and it needs this
    // widget as its output.
    ekran_ = ekran;
    // Each handler tests player, which is null until UtworzOdtwarzacz has run. "Poprzedni" returns
    // to the start of the film.
    const std::pair<const char*, std::function<void()>> sterowanie[] = {
        {"Odtwórz", [this] { if (player) player->play(); }},
        {"Pauza", [this] { if (player) player->pause(); }},
        {"Stop", [this] { if (player) player->stop(); }},
        {"Poprzedni", [this] { if (player) player->setPosition(0); }}};
    for (const auto& [tekst, f] : sterowanie) {
        auto* b = new QPushButton(QString::fromUtf8(tekst), tsVideo);
        connect(b, &QPushButton::clicked, this, f);
        wp->addWidget(b);
    }
    wp->addStretch(1);
    v->addLayout(wp);
    // sliderMoved comes only from the user's dragging, so setting the slider from the playing
    // position does not make the player seek.
    connect(tbPozycja, &QSlider::sliderMoved, this, [this](int p) { if (player) player->setPosition(p); });

    cineTimer_ = new QTimer(this);
    connect(cineTimer_, &QTimer::timeout, this, [this] { KrokCine(); });

    // Controls of "DICOM 1".
    auto jestObraz = [this] { return obraz_.MaObraz(); };
    // One check box serves both the picture page and "DICOM 1". Whichever content is loaded
    // reacts; the state is also read when the next attachment is shown.
    connect(cbDopasowanie, &QCheckBox::toggled, this, [this, jestObraz](bool on) {
        if (!grafika_.isNull())
            DopasowanieObrazu();
        if (!jestObraz())
            return;
        dicom1->Dopasuj = on;
        tbZoom->setEnabled(!on);
        if (!on) {
            // The slider holds whole percents between 10 and 500. Without the blocker its handler
            // would write the rounded value back, turning a factor of 0.333 into 0.33.
            QSignalBlocker b(tbZoom);
            tbZoom->setValue(static_cast<int>(std::lround(dicom1->Powiekszenie * 100)));
        }
        dicom1->update();
    });
    connect(tbZoom, &QSlider::valueChanged, this, [this, jestObraz](int v) {
        if (jestObraz()) {
            dicom1->Powiekszenie = v / 100.0;
            dicom1->update();
        }
    });
    // The slider counts frames from 1, the viewer from 0: position 5 shows frame 4. The 0 of an
    // empty range is ignored.
    connect(tbRamka, &QSlider::valueChanged, this, [this, jestObraz](int v) {
        if (jestObraz() && v >= 1) {
            dicom1->Ramka = v - 1;
            dicom1->Odswiez();
        }
    });
    // Changes the speed of a running sequence at once; when nothing plays, UstawTrybCine reads the
    // value at the next start.
    connect(seCine, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (cineTimer_->isActive())
            cineTimer_->setInterval(100 * v);
    });
    // Ties a spin box to one integer field of the viewer through a member pointer, so four
    // controls share one handler. Without an image the value is not passed on.
    auto stan = [this, jestObraz](QSpinBox* s, int PodgladDicom::*pole) {
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this, jestObraz, pole](int v) {
            if (!jestObraz())
                return;
            dicom1->*pole = v;
            dicom1->Odswiez();
        });
    };
    stan(seOdbicie, &PodgladDicom::Odbicie);
    stan(seRotacja, &PodgladDicom::Rotacja);
    stan(seKolumny, &PodgladDicom::Kolumny);
    stan(seWiersze, &PodgladDicom::Wiersze);
    connect(tbSzerokosc, &QSlider::valueChanged, this, [this, jestObraz](int v) {
        if (jestObraz()) {
            dicom1->Szerokosc = v;
            dicom1->Odswiez();
        }
    });
    connect(tbPoziom, &QSlider::valueChanged, this, [this, jestObraz](int v) {
        if (jestObraz()) {
            dicom1->Poziom = v;
            dicom1->Odswiez();
        }
    });
    connect(btnReset, &QPushButton::clicked, this, [this] { ResetDicom(); });
    // The drag arrives as a fraction of the slider range and goes through the sliders, whose own
    // handlers update the viewer. A dx of 0.1 moves the width by 51 of 512 and a dy of 0.1 moves
    // the level by 102 of 1024; the sliders also keep the result within their ranges.
    dicom1->OnPrzeciagniecie = [this](double dx, double dy) {
        tbSzerokosc->setValue(tbSzerokosc->value() +
                              static_cast<int>(std::lround((tbSzerokosc->maximum() - tbSzerokosc->minimum()) * dx)));
        tbPoziom->setValue(tbPoziom->value() +
                           static_cast<int>(std::lround((tbPoziom->maximum() - tbPoziom->minimum()) * dy)));
    };
    dicom1->OnZmiana = [this] { DicomZmiana(); };
    // Controls of "DICOM 2".
    dicom2->OnPrzeciagniecie = [this](double dx, double dy) {
        // This page has no sliders, so the drag is scaled by the image's own window width, for the
        // level as well. The width is held at 1 or more, so it cannot reach zero or turn negative.
        dicom2->Szerokosc = std::max(1.0, dicom2->Szerokosc + dx * obraz_.SzerokoscOkna());
        dicom2->Poziom += dy * obraz_.SzerokoscOkna();
        dicom2->Odswiez();
    };
    dicom2->OnZmiana = [this] {
        // A zero distance leaves the last measurement on the label. The unit is mm only when the
        // viewer can give the distance in mm, otherwise pixels.
        if (dicom2->Odleglosc() > 0)
            lbPomiar->setText(QString::number(dicom2->Odleglosc(), 'f', 1) + (dicom2->OdlegloscWMm() ? " mm" : " px"));
    };
    connect(btnPoprzedni, &QPushButton::clicked, this, [this] { Plaster(-1); });
    connect(btnNastepny, &QPushButton::clicked, this, [this] { Plaster(1); });
    connect(cbRozmiar, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Entry 0 only fills the place of "fit", where Dopasuj is set; index 3 gives 150, a factor
        // of 1.5. A cleared selection, index -1, falls back to 100.
        static const int procent[] = {100, 50, 100, 150, 200};
        dicom2->Dopasuj = i == 0;
        dicom2->Powiekszenie = (i >= 0 && i < 5 ? procent[i] : 100) / 100.0;
        dicom2->update();
    });
    connect(cbKolory, &QComboBox::currentIndexChanged, this, [this](int i) {
        static const int schemat[] = {PodgladDicom::Szary, PodgladDicom::Goracy, PodgladDicom::OdwroconySzary,
                                      PodgladDicom::OdwroconyGoracy};
        dicom2->Schemat_ = i >= 0 && i < 4 ? schemat[i] : PodgladDicom::Szary;
        dicom2->Odswiez();
    });
    // isHidden tells whether the panel itself was switched off, so each click turns it to the
    // opposite state.
    connect(btnAtrybuty, &QPushButton::clicked, this, [this] { memAtrybuty->setVisible(memAtrybuty->isHidden()); });

    connect(WykazGrafiki, &QComboBox::currentIndexChanged, this, [this](int i) {
        // While Wykaz refills the box its selection jumps about; without this test those jumps
        // would move the dataset to other records.
        if (budowanie_ || i < 0 || !z_)
            return;
        Wybierz(WykazGrafiki->itemData(i).toInt());
    });
    // textEdited is sent for typing only, so the setText in Pokaz does not open an edit. The first
    // keystroke puts the dataset into edit state, and the refresh of form states then lets the
    // save action become available.
    connect(edOpis, &QLineEdit::textEdited, this, [this] {
        if (z_ && z_->JestBiezacy() && GetFormState("CANEDIT") && z_->Dane().State() == TDataSetState::dsBrowse)
            z_->Dane().Edit();
        UpdateFormState();
    });
    // Comes on Enter and when the field loses focus. In browse state there is nothing to save,
    // which also covers a second signal following a save already made.
    connect(edOpis, &QLineEdit::editingFinished, this, [this] {
        if (!z_ || !z_->JestBiezacy() || z_->Dane().State() == TDataSetState::dsBrowse)
            return;
        // The error is reported here because an exception must not leave a Qt slot and pass
        // through the event loop.
        try {
            ZapiszOpis();
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    });
    resize(900, 640);
}

// The members, among them the video buffer and obraz_, are destroyed before Qt deletes the child
// widgets and the player. Those children must therefore let go of them here. An edit still open is
// cancelled, not saved.
TfrmZalacznikiRozne::~TfrmZalacznikiRozne()
{
    cineTimer_->stop();
    ZatrzymajWideo();
    UsunPlikDicom();
    if (z_ && z_->Dane().Active() && z_->Dane().State() != TDataSetState::dsBrowse)
        z_->Dane().Cancel();
}

// Takes the arguments by position: 0 the document key, 1 the original, 2 whether editing is
// allowed, 3 DICOM files to add. May end in an exception, when there is no documents module or
// when Pokaz finds contents it cannot show.
void TfrmZalacznikiRozne::Install()
{
    // The patient's caption is taken from the visit object on the first installation only. With no
    // visit object the label is left alone; with an empty or closed patient set it becomes empty.
    if (!Installed()) {
        FobjDaneWizyty = ParamObject();
        if (auto* wizyta = dynamic_cast<TobjDaneWizyty*>(FobjDaneWizyty)) {
            TQelClientDataSet& p = wizyta->dmPacjenci().Pacjenci;
            DataSetField* f = p.Active() && !p.IsEmpty() ? p.FindField("NazwImieAdres") : nullptr;
            lbPacjent->setText(f ? QString::fromStdString(f->AsString()) : QString());
        }
    }
    TqelEditForm::Install();
    if (!z_)
        throw Error("Brak połączenia z bazą dokumentów");
    // The key and the original must be set before OtworzDane, which opens the records for them.
    z_->FKlucz = ArgsAsInteger(0);
    z_->FOryginal = ArgsAsInteger(1);
    edOpis->setReadOnly(!ArgsAsBoolean(2));
    z_->OtworzDane();
    Wykaz();
    const std::string pliki = ArgsAsString(3);
    if (!pliki.empty()) {
        // Added only after the records are open, and the list is built again so that it includes
        // the new files before Pokaz runs.
        z_->DodajPlikiDicom(pliki);
        Wykaz();
    }
    Pokaz();
    UpdateFormState();
}

// A description still being edited is dropped before the base class does its part of closing.
void TfrmZalacznikiRozne::CheckClose()
{
    if (z_ && z_->Dane().Active() && z_->Dane().State() != TDataSetState::dsBrowse)
        z_->Dane().Cancel();
    TqelEditForm::CheckClose();
}

bool TfrmZalacznikiRozne::HasData() const { return z_ && z_->JestBiezacy(); }
// The third argument of Install alone decides this; the actions and the description field follow
// it through CANEDIT.
bool TfrmZalacznikiRozne::CanEdit() const { return ArgsAsBoolean(2); }

// Recomputes the form states from the current record. Other methods call UpdateFormState after a
// change of record or edit state so that the buttons follow.
void TfrmZalacznikiRozne::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    const bool jest = z_ && z_->JestBiezacy();
    SetFormState("ISDATA", jest);
    SetFormState("EDIT", jest && z_->Dane().State() != TDataSetState::dsBrowse);
    SetFormState("DICOM", jest && z_->Rodzaj() == "D");
    // The flag is set by PokazDicom and cleared by UsunPlikDicom, so it describes the file now
    // loaded, not merely the stored kind.
    SetFormState("DICOMPDF", dicomPdf_);
    edOpis->setReadOnly(!(GetFormState("CANEDIT") && jest));
    // The handle is not moved while the user holds it, otherwise it would slip back to the playing
    // position during a drag.
    if (FVideoOpened && player && !tbPozycja->isSliderDown()) {
        QSignalBlocker b(tbPozycja);
        tbPozycja->setValue(int(player->position()));
    }
}

// Refills the combo box from the records and returns to the one that was current. The number is
// read first, before the list is walked and the box cleared.
void TfrmZalacznikiRozne::Wykaz()
{
    const int lp = z_->Lp();
    budowanie_ = true;
    WykazGrafiki->clear();
    // An attachment without a description is listed by its number, so record 3 appears as "3". The
    // number is also the item's data, by which Wybierz finds the record even when two descriptions
    // are equal.
    for (const auto& [numer, opis] : z_->Wykaz())
        WykazGrafiki->addItem(QString::fromStdString(opis.empty() ? std::to_string(numer) : opis), numer);
    // If the record is gone, findData gives -1 and nothing is selected.
    WykazGrafiki->setCurrentIndex(WykazGrafiki->findData(lp));
    budowanie_ = false;
}

void TfrmZalacznikiRozne::Wybierz(int lp)
{
    // When the number is not found, the current view stays as it is.
    if (!z_->Dane().Locate("LP", {Variant(lp)}))
        return;
    Pokaz();
    UpdateFormState();
}

// Publishes the document key in two ways, as a property and in LastSeek, before calling the
// listener, which may read either. The local guard clears the dataset pointer even if the listener
// throws; the key remains.
void TfrmZalacznikiRozne::Wynik()
{
    setProperty("KluczDokumentu", static_cast<qlonglong>(z_->FKlucz));
    LastSeek().key = z_->FKlucz;
    LastSeek().dataSet = &z_->Dane();
    // The contents belong to this form: the pointer holds only for the handler.
    struct Koniec {
        ~Koniec() { LastSeek().dataSet = nullptr; }
    } koniec;
    if (OnSetResult)
        OnSetResult(*this);
}

// Releases everything belonging to the shown DICOM file. The views were given the address of
// obraz_, so they are detached here, and the working file goes last, once image and PDF are
// closed. It can be called when nothing is loaded.
void TfrmZalacznikiRozne::UsunPlikDicom()
{
    obraz_.Wczytaj(std::string());
    dicom1->Ustaw(nullptr);
    dicom2->Ustaw(nullptr);
    wczytany1_ = wczytany2_ = false;
    dicomPdf_ = false;
    pdfDicomDok_->close();
    plikDicom_.Usun();
}

void TfrmZalacznikiRozne::ZatrzymajWideo()
{
    // Makes a repeated call harmless, and covers a form in which no video has been shown.
    if (!FVideoOpened || !player)
        return;
    player->stop();
    // The player reads straight from the buffer, so it must be detached before the buffer is
    // closed.
    player->setSourceDevice(nullptr);
    wideoDane_.close();
    FVideoOpened = false;
}

// The page with the message is not among those Pokaz hides, so it can be chosen at any time.
void TfrmZalacznikiRozne::PokazPusta(const std::string& tekst)
{
    lbPusta->setText(QString::fromStdString(tekst));
    pcStrony->setCurrentWidget(tsPusta);
}

// Shows the current record from a clean state: playback, DICOM data and pages of the previous one
// are removed first. Contents that are missing throw after the empty page is set, so the form is
// consistent when the caller gets the error.
void TfrmZalacznikiRozne::Pokaz()
{
    // During an edit nothing is redrawn, otherwise setText below would overwrite the description
    // being typed.
    if (z_->JestBiezacy() && z_->Dane().State() != TDataSetState::dsBrowse)
        return;
    cineTimer_->stop();
    cine_ = 0;
    ZatrzymajWideo();
    UsunPlikDicom();
    grafika_ = QPixmap();
    ostatniBlad_.clear();
    // All content pages are hidden first; the method chosen below reveals its own only after
    // loading succeeds.
    for (QWidget* w : {tsGrafika, tsPDF, tsDICOM1, tsDICOM2, tsVideo})
        pcStrony->setTabVisible(pcStrony->indexOf(w), false);
    edOpis->setText(z_->JestBiezacy() ? QString::fromStdString(z_->Dane().FieldByName("OPIS").AsString()) : QString());
    if (!z_->JestBiezacy()) {
        PokazPusta("");
        return;
    }
    DataSetField& dane = z_->Dane().FieldByName("DANE");
    if (dane.IsNull() || dane.AsString().empty()) {
        PokazPusta(kBrakDanychZalacznika);
        throw Error(kBrakDanychZalacznika);
    }
    // The kind decides the page. The flag given to PokazObraz marks the bitmap kinds and serves
    // only as a format hint for the reader.
    switch (WidokZawartosci(z_->Rodzaj())) {
    case WidokZalacznika::Dicom: PokazDicom(); break;
    case WidokZalacznika::Pdf: PokazPdf(); break;
    case WidokZalacznika::Obraz: PokazObraz(false); break;
    case WidokZalacznika::Bitmapa: PokazObraz(true); break;
    case WidokZalacznika::Wideo: PokazWideo(); break;
    case WidokZalacznika::Pusty: PokazPusta(""); break;
    }
}

void TfrmZalacznikiRozne::PokazObraz(bool bitmapa)
{
    const std::string plik = z_->RozpakujRoboczy();
    QImageReader czytnik(QString::fromStdString(plik), bitmapa ? QByteArray("bmp") : QByteArray());
    // A bitmap stored under an unknown extension may still be another format.
    czytnik.setDecideFormatFromContent(true);
    const QImage obraz = czytnik.read();
    // Deleted before the result is tested, so an unreadable picture leaves no working file behind.
    UsunPlik(plik);
    if (obraz.isNull()) {
        PokazPusta(kBrakDanychZalacznika);
        throw Error(kBrakDanychZalacznika);
    }
    grafika_ = QPixmap::fromImage(obraz);
    pcStrony->setTabVisible(pcStrony->indexOf(tsGrafika), true);
    pcStrony->setCurrentWidget(tsGrafika);
    DopasowanieObrazu();
}

// Applies the check box to the loaded picture; called after loading and at each toggle. When
// fitting, the scroll area resizes the label and the label stretches the pixmap to its full area.
void TfrmZalacznikiRozne::DopasowanieObrazu()
{
    if (grafika_.isNull())
        return;
    const bool dopasuj = cbDopasowanie->isChecked();
    sbGrafika->setWidgetResizable(dopasuj);
    imGrafika->setScaledContents(dopasuj);
    imGrafika->setPixmap(grafika_);
    // Without automatic resizing the scroll area leaves the label's size alone, so it has to be
    // given the pixmap's size for the scroll bars to cover the whole picture.
    if (!dopasuj)
        imGrafika->resize(grafika_.size());
}

// The file is read into memory and deleted at once; the document then works from the pdfDane_
// buffer.
void TfrmZalacznikiRozne::PokazPdf()
{
    const std::string plik = z_->RozpakujRoboczy();
    QFile f(QString::fromStdString(plik));
    QByteArray bajty;
    if (f.open(QIODevice::ReadOnly))
        bajty = f.readAll();
    f.close();
    UsunPlik(plik);
    // The old document is closed before its buffer is refilled. pdfDane_ is a member because
    // QPdfDocument goes on reading pages from the device after load returns.
    pdf_->close();
    pdfDane_.close();
    pdfDane_.setData(bajty);
    pdfDane_.open(QIODevice::ReadOnly);
    pdf_->load(&pdfDane_);
    // A document that opens but has no pages counts as unreadable too. The exact reason is kept in
    // ostatniBlad_, while the user gets the general message.
    if (pdf_->status() == QPdfDocument::Status::Error || pdf_->pageCount() == 0) {
        ostatniBlad_ = "Nieczytelny dokument PDF";
        PokazPusta(kBrakDanychZalacznika);
        throw Error(kBrakDanychZalacznika);
    }
    pcStrony->setTabVisible(pcStrony->indexOf(tsPDF), true);
    pcStrony->setCurrentWidget(tsPDF);
}

// Unlike the other kinds, the working file stays on disk while the attachment is shown, because
// Wyslij sends that very file; plikDicom_ holds it until UsunPlikDicom.
void TfrmZalacznikiRozne::PokazDicom()
{
    plikDicom_.Ustaw(z_->RozpakujRoboczy());
    // An unreadable file ends with the reason on the empty page and no exception, so the callers
    // continue normally.
    if (!obraz_.Wczytaj(plikDicom_.Plik())) {
        ostatniBlad_ = obraz_.Blad();
        PokazPusta(std::string(kBrakDicom) + (ostatniBlad_.empty() ? "" : " : " + ostatniBlad_));
        plikDicom_.Usun();
        return;
    }
    dicomPdf_ = obraz_.JestPdf();
    pnlDicomGora->setVisible(!dicomPdf_);
    tbSzerokosc->setVisible(!dicomPdf_);
    tbPoziom->setVisible(!dicomPdf_);
    dicom1->setVisible(!dicomPdf_);
    pdfDicom->setVisible(dicomPdf_);
    if (dicomPdf_) {
        // The document it carries is shown as a PDF; nothing to adjust.
        const UsuwanyPlikRoboczy pdf(NowyPlikRoboczy("P"));
        QByteArray bajty;
        // If the PDF cannot be extracted or opened, bajty stays empty, the page count is 0 and
        // wczytany1_ remains false, which leads to the message at the end.
        if (obraz_.ZapiszPdf(pdf.Plik())) {
            QFile f(QString::fromStdString(pdf.Plik()));
            if (f.open(QIODevice::ReadOnly))
                bajty = f.readAll();
        }
        pdfDicomDane_.close();
        pdfDicomDane_.setData(bajty);
        pdfDicomDane_.open(QIODevice::ReadOnly);
        pdfDicomDok_->load(&pdfDicomDane_);
        wczytany1_ = pdfDicomDok_->pageCount() > 0;
        if (!wczytany1_)
            ostatniBlad_ = "Nieczytelny dokument PDF";
    } else {
        wczytany1_ = true;
        dicom1->Ustaw(&obraz_);
        ResetDicom();
        resetSzerokosc_ = obraz_.SzerokoscOkna();
        resetPoziom_ = obraz_.PoziomOkna();
        resetRamka_ = 0;
        resetOdbicie_ = resetRotacja_ = 0;
        {
            // The handlers of these two boxes redraw the viewer, so they are silenced and the grid
            // fields are set directly below. DicomZmiana does not cover the grid.
            QSignalBlocker a(seKolumny), b(seWiersze);
            seKolumny->setValue(1);
            seWiersze->setValue(1);
        }
        dicom1->Kolumny = dicom1->Wiersze = 1;
        dicom1->Dopasuj = cbDopasowanie->isChecked();
        tbZoom->setEnabled(!dicom1->Dopasuj);
        DicomZmiana();
        // The second page: the same image with the reading tools.
        dicom2->Ustaw(&obraz_);
        {
            // With the signals blocked the handlers do not run, so the scheme and the fit are set
            // by hand just after.
            QSignalBlocker a(cbKolory), b(cbRozmiar);
            cbKolory->setCurrentIndex(0);
            cbRozmiar->setCurrentIndex(0);
        }
        dicom2->Schemat_ = PodgladDicom::Szary;
        dicom2->Dopasuj = true;
        memAtrybuty->setPlainText(QString::fromStdString(obraz_.Atrybuty()));
        // A step of zero keeps the frame but redraws the view and writes the "1 / n" label.
        Plaster(0);
        wczytany2_ = true;
    }
    if (wczytany1_)
        pcStrony->setTabVisible(pcStrony->indexOf(tsDICOM1), true);
    if (wczytany2_)
        pcStrony->setTabVisible(pcStrony->indexOf(tsDICOM2), true);
    // "DICOM 1" is preferred. A carried PDF never sets wczytany2_, so for it there is either this
    // page or the message.
    if (wczytany1_)
        pcStrony->setCurrentWidget(tsDICOM1);
    else if (wczytany2_)
        pcStrony->setCurrentWidget(tsDICOM2);
    else
        PokazPusta(std::string(kBrakDicom) + (ostatniBlad_.empty() ? "" : " : " + ostatniBlad_));
}

// Copies the state of dicom1 into the controls, the opposite direction to their handlers. It runs
// after each change made by the viewer, the reset or the playback.
void TfrmZalacznikiRozne::DicomZmiana()
{
    const bool jest = obraz_.MaObraz();
    // Without the blockers each setValue would write back to the viewer. The sliders end at 512
    // and 1024, so a window width of 2000 is shown as 512 while the picture keeps 2000.
    QSignalBlocker a(seObraz), b(tbRamka), c(seCine), d(tbSzerokosc), e(tbPoziom), f(seOdbicie), g(seRotacja);
    if (!jest) {
        // An empty range of 0 to 0 matches the frame handler, which ignores values below 1.
        seObraz->setRange(0, 0);
        tbRamka->setRange(0, 0);
        seCine->setValue(1);
        btnVideo->setEnabled(false);
        return;
    }
    // One file is one image of the collection.
    seObraz->setRange(1, 1);
    seObraz->setValue(1);
    tbRamka->setRange(1, obraz_.LiczbaRamek());
    tbRamka->setValue(dicom1->Ramka + 1);
    tbSzerokosc->setValue(static_cast<int>(std::lround(dicom1->Szerokosc)));
    tbPoziom->setValue(static_cast<int>(std::lround(dicom1->Poziom)));
    seOdbicie->setValue(dicom1->Odbicie);
    seRotacja->setValue(dicom1->Rotacja);
    btnVideo->setEnabled(obraz_.LiczbaRamek() > 1);
}

// Returns "DICOM 1" to its starting frame, window, mirroring and rotation, with zoom 100% and
// playback stopped. The choice of fitting and the grid are left as they are.
void TfrmZalacznikiRozne::ResetDicom()
{
    if (!obraz_.MaObraz())
        return;
    // The reset width also tells whether reset values exist: if it is not positive, both width and
    // level come from the image.
    dicom1->Szerokosc = resetSzerokosc_ > 0 ? resetSzerokosc_ : obraz_.SzerokoscOkna();
    dicom1->Poziom = resetSzerokosc_ > 0 ? resetPoziom_ : obraz_.PoziomOkna();
    dicom1->Ramka = resetRamka_;
    dicom1->Odbicie = resetOdbicie_;
    dicom1->Rotacja = resetRotacja_;
    dicom1->Powiekszenie = 1.0;
    {
        // The factor is already set above, so the zoom handler need not run; the speed returns to
        // 1, the fastest.
        QSignalBlocker a(tbZoom), b(seCine);
        tbZoom->setValue(100);
        seCine->setValue(1);
    }
    UstawTrybCine(0);
    dicom1->Odswiez();
    DicomZmiana();
}

// Starts or stops playback; without an image each mode becomes stop. Modes 2 and 5 begin
// backwards, the others forwards, and 4 later turns by itself. With seCine at 3 the timer ticks
// every 300 ms.
void TfrmZalacznikiRozne::UstawTrybCine(int tryb)
{
    cine_ = obraz_.MaObraz() ? tryb : 0;
    cineKierunek_ = (tryb == 2 || tryb == 5) ? -1 : 1;
    if (cine_ == 0)
        cineTimer_->stop();
    else
        cineTimer_->start(100 * seCine->value());
}

// One tick of the timer: moves dicom1 by one frame and decides what happens past either end.
void TfrmZalacznikiRozne::KrokCine()
{
    const int ramki = obraz_.LiczbaRamek();
    // With one frame or none there is nothing to play, so the timer is stopped instead of ticking
    // on.
    if (ramki <= 1) {
        UstawTrybCine(0);
        return;
    }
    int r = dicom1->Ramka + cineKierunek_;
    if (r < 0 || r >= ramki) {
        switch (cine_) {
        // Playing once stops here with the last frame reached still on the screen.
        case 1:
        case 2: UstawTrybCine(0); return;                    // once
        case 3: r = 0; break;                                // loop forwards
        case 5: r = ramki - 1; break;                        // loop backwards
        // The direction turns and the step is taken again from the current frame, so the end frame
        // is not shown twice: of 10 frames, 9 is followed by 8, and 0 by 1.
        case 4: cineKierunek_ = -cineKierunek_; r = dicom1->Ramka + cineKierunek_; break;   // to and fro
        default: break;
        }
    }
    dicom1->Ramka = std::clamp(r, 0, ramki - 1);
    dicom1->Odswiez();
    // Brings the frame slider along; its blocked signal keeps it from setting the frame a second
    // time.
    DicomZmiana();
}

// Moves "DICOM 2" through the frames in a ring, independently of the frame on "DICOM 1". Of 10
// frames, a step forward from 9 gives 0 and a step back from 0 gives 9; the label counts from 1,
// so these read "1 / 10" and "10 / 10".
void TfrmZalacznikiRozne::Plaster(int krok)
{
    const int n = obraz_.LiczbaRamek();
    if (n <= 0) {
        lbPlaster->clear();
        return;
    }
    int r = dicom2->Ramka + krok;
    if (r < 0)
        r = n - 1;
    if (r >= n)
        r = 0;
    dicom2->Ramka = r;
    dicom2->Odswiez();
    lbPlaster->setText(QString("%1 / %2").arg(r + 1).arg(n));
}

void TfrmZalacznikiRozne::NarzedzieDicom(int narzedzie)
{
    dicom2->Narzedzie_ = narzedzie;
}

// Created at the first video and reused afterwards; the form owns the player and its audio output.
void TfrmZalacznikiRozne::UtworzOdtwarzacz()
{
    if (player)
        return;
    player = new QMediaPlayer(this);
    player->setVideoOutput(ekran_);
    player->setAudioOutput(new QAudioOutput(this));
    // Slider positions are milliseconds, so its range follows the length once the player knows it.
    connect(player, &QMediaPlayer::durationChanged, this, [this](qint64 d) { tbPozycja->setRange(0, int(d)); });
    // While the handle is held the playing position does not move it, so the user's drag is not
    // disturbed.
    connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 p) {
        if (!tbPozycja->isSliderDown()) {
            QSignalBlocker b(tbPozycja);
            tbPozycja->setValue(int(p));
        }
    });
}

// The whole film is held in memory and the working file is deleted at once. Playback does not
// start here; it waits for the button.
void TfrmZalacznikiRozne::PokazWideo()
{
    UtworzOdtwarzacz();
    const std::string plik = z_->RozpakujRoboczy();
    QFile f(QString::fromStdString(plik));
    QByteArray bajty;
    if (f.open(QIODevice::ReadOnly))
        bajty = f.readAll();
    f.close();
    UsunPlik(plik);
    // ZatrzymajWideo, called earlier by Pokaz, has already detached the player, so the buffer may
    // be closed and refilled.
    wideoDane_.close();
    wideoDane_.setData(bajty);
    wideoDane_.open(QIODevice::ReadOnly);
    // A buffer has no name, so a made-up one with the extension of the content kind tells the
    // player what format to expect.
    player->setSourceDevice(&wideoDane_, QUrl(QString::fromStdString("film" + ContentKindExtension(z_->Rodzaj()))));
    // From here on ZatrzymajWideo has something to release, and the form states follow the playing
    // position.
    FVideoOpened = true;
    pcStrony->setTabVisible(pcStrony->indexOf(tsVideo), true);
    pcStrony->setCurrentWidget(tsVideo);
}

// Checks a file, stores it and shows the result. A failed check throws before Dodaj, so the
// records stay unchanged.
void TfrmZalacznikiRozne::DodajPlik(const std::string& plik, const std::string& rodzaj)
{
    // Pictures and video take their kind from the extension.
    std::string r = rodzaj;
    if (rodzaj == "G" || rodzaj == "A")
        r = ZawartoscPliku(plik);
    // A file picked as video whose extension does not lead to a video kind keeps the general kind
    // "A" and is not stored as something else.
    if (rodzaj == "A" && WidokZawartosci(r) != WidokZalacznika::Wideo)
        r = "A";
    SprawdzPlik(plik, r);
    z_->Dodaj(plik, r, true);
    Wykaz();
    Pokaz();
    UpdateFormState();
}

// Tries to read the file the way its page would and throws when that fails. Separate local readers
// are used, so the attachment now on the screen is not disturbed. Kinds without a case here, video
// among them, pass without a trial.
void TfrmZalacznikiRozne::SprawdzPlik(const std::string& plik, const std::string& rodzaj)
{
    // What could not be shown is not stored.
    switch (WidokZawartosci(rodzaj)) {
    case WidokZalacznika::Obraz:
    case WidokZalacznika::Bitmapa: {
        QImageReader czytnik(QString::fromStdString(plik));
        czytnik.setDecideFormatFromContent(true);
        // Decodes the whole picture, not just its header, so a file that breaks off so badly that
        // no image results is refused.
        if (czytnik.read().isNull())
            throw Error(kBrakDanychZalacznika);
        break;
    }
    case WidokZalacznika::Pdf: {
        QPdfDocument dokument;
        dokument.load(QString::fromStdString(plik));
        if (dokument.status() != QPdfDocument::Status::Ready || dokument.pageCount() == 0)
            throw Error(kBrakDanychZalacznika);
        break;
    }
    case WidokZalacznika::Dicom: {
        ObrazDicom obraz;
        if (!obraz.Wczytaj(plik))
            throw Error(std::string(kBrakDicom) + (obraz.Blad().empty() ? "" : " : " + obraz.Blad()));
        break;
    }
    default: break;
    }
}

// Common path of the four menu actions. A cancelled choice changes nothing; errors from DodajPlik
// go on to the caller.
void TfrmZalacznikiRozne::DodajZMenu(const std::string& rodzaj, const char* filtr)
{
    const std::string plik = WyborPliku()(filtr, "", false);
    if (plik.empty())
        return;
    DodajPlik(plik, rodzaj);
}

void TfrmZalacznikiRozne::Usun()
{
    if (!AskYesNo("Czy usunąć załącznik ?"))
        return;
    // After the deletion the list is rebuilt and Pokaz shows whichever record is then current, or
    // the empty page if none is left.
    z_->Usun();
    Wykaz();
    Pokaz();
    UpdateFormState();
}

void TfrmZalacznikiRozne::DoPliku()
{
    const std::string rodzaj = z_->Rodzaj();
    // No kind means there is no content to write, so no dialog is opened.
    if (rodzaj.empty())
        return;
    const DialogZapisu d = DialogZapisuZalacznika(rodzaj);
    std::string plik = WyborPliku()(d.Filtr, d.WybranyFiltr, true);
    if (plik.empty())
        return;
    // The name may be altered to suit the content kind, so the question about overwriting concerns
    // this final name, not the one picked.
    plik = NazwaPlikuZapisu(plik, rodzaj);
    std::error_code ec;
    // If the check itself fails, exists returns false and the writing goes ahead without a
    // question.
    if (fs::exists(plik, ec) && !AskYesNo("Wskazany plik istnieje, zapisać dane na jego miejsce ?"))
        return;
    z_->Rozpakuj(plik);
}

// Runs the scanning dialog over the shared documents module, which carries the page files and
// their format back.
void TfrmZalacznikiRozne::Skanuj()
{
    // Emptied first, so files from an earlier scan are not added again.
    dokumenty_->FWykazPlikow.clear();
    const bool ok = TdlgSkanowanie::Wykonaj(*dokumenty_, this);
    if (!ok) {
        // Closing without confirming also leaves the scanned pages in the list, so their working
        // files have to be removed here.
        dokumenty_->UsunWykazPlikow();
        return;
    }
    // Without a format from the dialog the pages are stored as "B", the format the dialog itself
    // starts with.
    const std::string rodzaj = dokumenty_->FormatSkanu.empty() ? "B" : dokumenty_->FormatSkanu;
    z_->DodajSkany(dokumenty_->FWykazPlikow, rodzaj);
    Wykaz();
    Pokaz();
    UpdateFormState();
}

// Sends the working file kept by PokazDicom, not a fresh copy from the record. With no file
// loaded, or with a carried PDF, it does nothing.
void TfrmZalacznikiRozne::Wyslij()
{
    if (plikDicom_.Pusty() || dicomPdf_)
        return;
    const WezelWysylania w = Wezel()();
    try {
        // Failure comes in two ways: a status returned by the other side is shown as a number, an
        // exception as its text. Both end in a message and neither leaves this method.
        const WynikWyslania wynik =
            WyslijPlikDicom(plikDicom_.Plik(), w.Host, w.Port, w.TytulWywolujacy, w.TytulWywolywany);
        if (wynik.Sukces())
            InfoMessage("Dane wysłano");
        else
            ErrorMessage("Błąd wysyłania : " + std::to_string(wynik.Status));
    } catch (const std::exception& e) {
        ErrorMessage(std::string("Błąd wysyłania : ") + e.what());
    }
}

// Called by the save action and when the description field is finished. The list is rebuilt
// because the description is the item's caption; the contents have not changed, so Pokaz is not
// needed.
void TfrmZalacznikiRozne::ZapiszOpis()
{
    z_->ZapiszOpis(edOpis->text().toStdString());
    Wykaz();
    UpdateFormState();
}

// Makes the form and the scanning dialog available by name. The tests allow repeated calls and
// leave a factory registered earlier under the same name in place.
void ZarejestrujZalaczniki()
{
    if (!FormFactoryRegistered("TfrmZalacznikiRozne"))
        RegisterFormFactory("TfrmZalacznikiRozne", [] { return new TfrmZalacznikiRozne(); });
    if (!DialogFactoryRegistered("TdlgSkanowanie"))
        RegisterDialogFactory("TdlgSkanowanie", [] { return new TdlgSkanowanie(); });
}

} // namespace qel
