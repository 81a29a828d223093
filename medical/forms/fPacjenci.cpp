#include "fPacjenci.h"

#include "QelActions.h"
#include "QelContentKinds.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelUserInteraction.h"
#include "QelText.h"
#include "RegisterForms.h"
#include "dDokumenty.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dlgOswiadczeniePacjenta.h"
#include "dlgPomiarPacjenta.h"
#include "oDaneWizyty.h"
#include "rmkXML.h"
#include "sKodyMiast.h"
#include "tSeekKodTeryt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <optional>

namespace qel {

namespace {

// The dental chart: permanent teeth 1..8 and milk teeth I..V of each quarter.
std::vector<std::string> PolaUzebienia()
{
    std::vector<std::string> pola;
    for (const char* cwiartka : {"LG", "PG", "LD", "PD"}) {
        for (int i = 1; i <= 8; ++i)
            pola.push_back(std::string(cwiartka) + "_" + std::to_string(i));
        for (const char* m : {"I", "II", "III", "IV", "V"})
            pola.push_back(std::string(cwiartka) + "_" + m);
    }
    return pola;
}

QToolButton* PrzyciskPola(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    SetControlLockable(b, false);
    return b;
}

std::vector<std::string> KoloryUzebienia()
{
    // Windows RGB values (red + green * 256 + blue * 65536); "K" takes the
    // system's highlight colour.
    const QColor podswietlenie = QApplication::palette().color(QPalette::Highlight);
    const long k = podswietlenie.red() + podswietlenie.green() * 256L + podswietlenie.blue() * 65536L;
    return {"B=12632256", "C=32896", "W=65535", "N=32768", "K=" + std::to_string(k), "U=128", "O=255"};
}

} // namespace

std::function<std::unique_ptr<TdmDokumenty>()>& TfrmPacjenci::DokumentyZdjecia()
{
    static std::function<std::unique_ptr<TdmDokumenty>()> fabryka;
    return fabryka;
}

std::function<std::string()>& TfrmPacjenci::WyborZdjecia()
{
    static std::function<std::string()> wybor = [] {
        return QFileDialog::getOpenFileName(
                   nullptr, QString(), QString(),
                   QStringLiteral("Wszystkie (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;"
                                  "JPEG Image File (*.jpeg);;Bitmaps (*.bmp)"))
            .toStdString();
    };
    return wybor;
}

TfrmPacjenci::TfrmPacjenci(QWidget* parent) : TfrmPacjenciTemplate(parent)
{
    setObjectName("frmPacjenci");
    setWindowTitle(QStringLiteral("Pacjent"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PACJENCI");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");

    TQelProgram* program = TQelProgram::Current();
    programId_ = program ? program->ProgramId() : std::string();
    if (DokumentyZdjecia())
        dokumenty_ = DokumentyZdjecia()();
    else if (program && program->DokumentyConnected() && dmSystem())
        dokumenty_ = std::make_unique<TdmDokumenty>(*dmSystem());

    // The template's actions with the states of the office.
    const char* dostepny = "[SYSTEM]\nPACJENTDOSTEPNY\n";
    actUsun->SetActionStates(std::string(dostepny) + "[FORM]\n!EDIT\nISDATA\nCANDELETE\n[USER]\nNEW");
    actCanEdit->SetActionStates(std::string(dostepny) + "[FORM]\nCANEDIT\nISDATA\n[USER]\nEDIT");
    actTelefonyCanEdit->SetActionStates(std::string(dostepny) + "[FORM]\nTELEFONYCANEDIT\n[USER]\nEDIT");
    actZameldowanieDoMieszkania->SetActionStates(std::string(dostepny) +
                                                 "[FORM]\nISDATA\n!TELEFONYEDIT\n[USER]\nEDIT");
    actWyczyscZamieszkanie->SetActionStates(std::string(dostepny) + "[FORM]\nISDATA\n!TELEFONYEDIT\n[USER]\nEDIT");
    // A new patient has no photo; a chosen or restored one shows its own.
    auto poNowym = actNowy->OnExecute;
    actNowy->OnExecute = [this, poNowym](TQelAction& a) {
        poNowym(a);
        PokazZdjecie();
    };
    // The user who asked for it confirms cancelling.
    actAnuluj->BeforeExecute = [](TQelAction&) {
        TQelProgram* p = TQelProgram::Current();
        if (p && p->UserPotwAnuluj() && !AskYesNo("Czy anulować zmiany danych ?"))
            throw SilentAbort();
    };
    auto poAnulowaniu = actAnuluj->OnExecute;
    actAnuluj->OnExecute = [this, poAnulowaniu](TQelAction& a) {
        poAnulowaniu(a);
        PokazZdjecie();
    };
    auto poUsunieciu = actUsun->AfterCommit;
    actUsun->AfterCommit = [this, poUsunieciu](TQelDBAction& a) {
        poUsunieciu(a);
        PokazZdjecie();
    };
    // Saving tells the visit context's listeners (its NFZ checks) once stored.
    auto poZapisie = actZapisz->AfterCommit;
    actZapisz->AfterCommit = [this, poZapisie](TQelDBAction& a) {
        poZapisie(a);
        if (TobjDaneWizyty* obj = KontekstWizyty())
            obj->Powiadom();
    };

    filtr_.FieldByName("PoczatekPomiarow").SetAsDateTime(Today() - 90);
    filtr_.FieldByName("KoniecPomiarow").SetAsDateTime(Today());
    filtr_.FieldByName("RodzajePomiarow").SetAsString("");

    DodajStrony();
    DodajAkcje();
    // The long pages scroll instead of stretching the window.
    for (const QString& caption : {QStringLiteral("Dane osobowe"), QStringLiteral("Dane adresowe"),
                                   QStringLiteral("Inne dane"), QStringLiteral("Uzębienie")}) {
        QTabWidget* strony = Strony();
        for (int i = 0; i < strony->count(); ++i) {
            if (strony->tabText(i) != caption)
                continue;
            QWidget* strona = strony->widget(i);
            strony->removeTab(i);
            auto* przewijana = new QScrollArea(strony);
            przewijana->setObjectName(strona->objectName() + "Przewijana");
            przewijana->setWidgetResizable(true);
            przewijana->setFrameShape(QFrame::NoFrame);
            przewijana->setWidget(strona);
            // The personal data scroll down only: sideways the page keeps
            // room for its fields and the scroll bar a longer page brings.
            if (caption == QStringLiteral("Dane osobowe"))
                przewijana->setMinimumWidth(strona->minimumSizeHint().width() +
                                            przewijana->verticalScrollBar()->sizeHint().width());
            strony->insertTab(i, przewijana, caption);
            if (strona == tsUzebienie) {
                SetControlLockable(przewijana, false);
                tsUzebienie = przewijana;
            }
            break;
        }
    }
    Strony()->setCurrentIndex(0);
}

TfrmPacjenci::~TfrmPacjenci()
{
    ZamknijFormatki();
    if (prnOswiadczenie)
        TqelForm::CloseExternally(prnOswiadczenie.data());
    TdmPacjenci* dm = dmPacjenci();
    if (podlaczonoPomiary_ && dm)
        dm->PoOtwarciuPacjenta = nullptr;
    // The controls let go of the module's datasets before the template frees it.
    PowiazDane(nullptr);
}

void TfrmPacjenci::ZamknijFormatki()
{
    if (frmKartaSzczepien)
        TqelForm::CloseExternally(frmKartaSzczepien.data());
}

TQelOpenDataObject& TfrmPacjenci::Pozyczka()
{
    TdmPacjenci* m = dmPacjenci();
    if (!modul_ || modul_->modul != m) {
        modul_ = std::make_unique<ModulNazwany<TdmPacjenci>>(m);
        pozyczka_.SetQelObject("dmPacjenci", modul_.get());
    }
    return pozyczka_;
}

TobjDaneWizyty* TfrmPacjenci::KontekstWizyty() const { return dynamic_cast<TobjDaneWizyty*>(ParamObject()); }

bool TfrmPacjenci::PacjentDostepny() const
{
    TobjDaneWizyty* obj = KontekstWizyty();
    return !obj || obj->PacjentDostepny();
}

bool TfrmPacjenci::EdycjaDozwolona() const
{
    return GetFormState("CANEDIT") && GetFormState("ISDATA") && GetUserState("EDIT") && PacjentDostepny();
}

std::string TfrmPacjenci::Tekst(const char* field) const
{
    TdmPacjenci* dm = dmPacjenci();
    return dm ? FieldTextIfPresent(dm->Pacjenci, field) : std::string();
}

std::int64_t TfrmPacjenci::Liczba(const char* field) const
{
    TdmPacjenci* dm = dmPacjenci();
    return dm ? FieldIntIfPresent(dm->Pacjenci, field) : 0;
}

void TfrmPacjenci::EdytujPacjenta()
{
    TQelClientDataSet& p = dmPacjenci()->Pacjenci;
    if (!Editing(p))
        p.Edit();
}

void TfrmPacjenci::DodajStrony()
{
    QFormLayout* dane = StronaDanych();
    QWidget* host = dane->parentWidget();
    auto slownik = [this](QFormLayout* page, const char* field, const char* dict, const QString& label,
                          bool memo = false) {
        auto* c = new TQelDBComboBox(page->parentWidget());
        c->setObjectName(QString("cb") + field);
        c->SetDictionary(dict);
        page->addRow(label, c);
        std::string pole = field;
        wiazania_.push_back([c, pole, memo](TdmPacjenci* dm) {
            if (!dm)
                c->SetDataSource(nullptr, "");
            else
                c->SetDataSource(memo ? static_cast<TQelClientDataSet*>(&dm->PacjenciMemo) : &dm->Pacjenci, pole);
        });
        return c;
    };
    auto podglad = [](QFormLayout* page, const char* field, const QString& label) {
        auto* e = new TQelDBEdit(page->parentWidget());
        e->setObjectName(QString("ed") + field);
        e->setReadOnly(true);
        e->SetLockable(false);
        page->addRow(label, e);
        return e;
    };
    std::vector<std::pair<TQelDBEdit*, std::string>> podglady;
    auto pokaz = [&](QFormLayout* page, const char* field, const QString& label) {
        podglady.emplace_back(podglad(page, field, label), field);
    };

    // --- "Dane osobowe": insurance, declarations, documents, the eWUŚ answers.
    slownik(dane, "UBEZPIECZENIE", "RodzajUbezpieczenia", QStringLiteral("Ubezpieczenie"));
    Pole(dane, "UBEZPWAZNOSC", QStringLiteral("Ważność ubezpieczenia"));
    {
        auto* line = new QWidget(host);
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 0, 0);
        auto* opis = podglad(dane, "OpisUbezpieczyciela", QString());
        dane->removeRow(dane->rowCount() - 1);
        opis = new TQelDBEdit(line);
        opis->setObjectName("edOpisUbezpieczyciela");
        opis->setReadOnly(true);
        opis->SetLockable(false);
        podglady.emplace_back(opis, "OpisUbezpieczyciela");
        btnUbezpieczyciel_ = PrzyciskPola(line, "btnUbezpieczyciel", QStringLiteral("..."));
        btnUbezpieczycielUsun_ = PrzyciskPola(line, "btnUbezpieczycielUsun", QStringLiteral("X"));
        l->addWidget(opis, 1);
        l->addWidget(btnUbezpieczyciel_);
        l->addWidget(btnUbezpieczycielUsun_);
        dane->addRow(QStringLiteral("Ubezpieczyciel / opiekun"), line);
    }
    {
        auto* line = new QWidget(host);
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 0, 0);
        auto* opis = new TQelDBEdit(line);
        opis->setObjectName("edOpisZglaszajacego");
        opis->setReadOnly(true);
        opis->SetLockable(false);
        podglady.emplace_back(opis, "OpisZglaszajacego");
        btnZglaszajacy_ = PrzyciskPola(line, "btnZglaszajacy", QStringLiteral("..."));
        btnZglaszajacyUsun_ = PrzyciskPola(line, "btnZglaszajacyUsun", QStringLiteral("X"));
        l->addWidget(opis, 1);
        l->addWidget(btnZglaszajacy_);
        l->addWidget(btnZglaszajacyUsun_);
        dane->addRow(QStringLiteral("Zgłaszający"), line);
    }
    slownik(dane, "KASACHORYCH", "KasyChorych", QStringLiteral("Oddział NFZ"));
    Pole(dane, "NRUBEZPIECZ", QStringLiteral("Nr ubezpieczenia"));
    pokaz(dane, "DeklaracjaLekarzaData", QStringLiteral("Deklaracja lekarza"));
    pokaz(dane, "DeklaracjaLekarzaOpis", QString());
    pokaz(dane, "DeklaracjaPielegniarkiData", QStringLiteral("Deklaracja pielęgniarki"));
    pokaz(dane, "DeklaracjaPielegniarkiOpis", QString());
    pokaz(dane, "DeklaracjaPoloznejData", QStringLiteral("Deklaracja położnej"));
    pokaz(dane, "DeklaracjaPoloznejOpis", QString());
    pokaz(dane, "DeklaracjaSzkolaData", QStringLiteral("Medycyna szkolna"));
    pokaz(dane, "DeklaracjaSzkolaOpis", QString());
    slownik(dane, "NIESPRAWNOSCTYP", "Niepelnosprawnosc", QStringLiteral("Niepełnosprawność"));
    Pole(dane, "NIESPRAWNOSCPOCZ", QStringLiteral("od"));
    Pole(dane, "NIESPRAWNOSCKON", QStringLiteral("do"));
    Pole(dane, "UMOWA_UBEZP_IND", QStringLiteral("Dokument cudzoziemca"));
    slownik(dane, "CUDZTYP", "DokumentyCudzoziemcow", QStringLiteral("Rodzaj dokumentu"));
    slownik(dane, "CUDZTYP2", "TypyCudzoziemcow", QStringLiteral("Typ cudzoziemca"));
    slownik(dane, "ADRPANSTWO", "DokUbezp_Panstwa", QStringLiteral("Państwo"));
    Pole(dane, "ADRPANSTWO", QString())->setToolTip(QStringLiteral("Dwuliterowy kod państwa"));
    slownik(dane, "NAUKA", "TypUcznia", QStringLiteral("Uczeń / student"));
    slownik(dane, "DPSLUBDOMDZIECKA", "DPSLubDomDziecka", QStringLiteral("DPS / dom dziecka"));
    Pole(dane, "INNE_DOKUMENTY", QStringLiteral("Inne dokumenty"));
    pokaz(dane, "UPR_REC", QStringLiteral("Uprawnienia recepturowe"));
    {
        auto* line = new QWidget(host);
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 0, 0);
        auto* opis = new TQelDBEdit(line);
        opis->setObjectName("edOpis_cwu");
        opis->setReadOnly(true);
        opis->SetLockable(false);
        podglady.emplace_back(opis, "Opis_cwu");
        btnEwus_ = PrzyciskPola(line, "btnEwus", QStringLiteral("e-WUŚ"));
        btnEwus_->setPopupMode(QToolButton::InstantPopup);
        l->addWidget(opis, 1);
        l->addWidget(btnEwus_);
        dane->addRow(QStringLiteral("e-WUŚ"), line);
    }
    grdEwus = new TQelDBGrid(host);
    grdEwus->setObjectName("grdEwus");
    grdEwus->setMaximumHeight(120);
    SetControlLockable(grdEwus, false);
    dane->addRow(grdEwus);
    wiazania_.push_back([this](TdmPacjenci* dm) {
        grdEwus->SetDataSet(dm ? &dm->Odpowiedzi_EWUS : nullptr);
        if (dm)
            grdEwus->SetColumns({{"Opis_cwu", "Odpowiedź z systemu e-WUŚ"}});
    });
    {
        // The flags are "T"/"N" texts; "Blokada" shows AKTYWNY inverted.
        auto* line = new QWidget(host);
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 0, 0);
        struct Flaga {
            const char* pole;
            const char* tytul;
            const char* zaznaczony;
        };
        for (const Flaga& f : {Flaga{"UCHODZCA", "Uchodźca", "T"}, Flaga{"STUDENT", "Student", "T"},
                               Flaga{"AKTYWNY", "Blokada", "N"}}) {
            auto* box = new QCheckBox(QString::fromUtf8(f.tytul), line);
            box->setObjectName(QString("chk") + f.pole);
            l->addWidget(box);
            auto link = std::make_shared<DataFieldLink>();
            auto zBazy = std::make_shared<bool>(false);
            const std::string pole = f.pole, tak = f.zaznaczony, nie = tak == "T" ? "N" : "T";
            connect(box, &QCheckBox::toggled, box, [link, zBazy, tak, nie](bool on) {
                if (!*zBazy && link->DataSet())
                    link->Write(Variant(on ? tak : nie));
            });
            wiazania_.push_back([box, link, zBazy, pole, tak](TdmPacjenci* dm) {
                if (!dm) {
                    link->Unbind();
                    return;
                }
                link->Bind(&dm->Pacjenci, pole, [box, link, zBazy, tak] {
                    *zBazy = true;
                    box->setChecked(link->Value().AsString() == tak);
                    *zBazy = false;
                });
            });
        }
        l->addStretch(1);
        dane->addRow(line);
    }
    pnlZdjecie = new QWidget(host);
    pnlZdjecie->setObjectName("pnlZdjecie");
    {
        auto* l = new QVBoxLayout(pnlZdjecie);
        imgZdjecie = new QLabel(pnlZdjecie);
        imgZdjecie->setObjectName("imgZdjecie");
        imgZdjecie->setFixedSize(120, 150);
        imgZdjecie->setScaledContents(true);
        imgZdjecie->setContextMenuPolicy(Qt::CustomContextMenu);
        imgZdjecie->hide();
        l->addWidget(imgZdjecie);
    }
    dane->addRow(QStringLiteral("Zdjęcie"), pnlZdjecie);
    pnlZdjecie->setVisible(dokumenty_ != nullptr);
    if (auto* label = dane->labelForField(pnlZdjecie))
        label->setVisible(dokumenty_ != nullptr);
    if (programId_ == "VOVAREVARED") {
        pokaz(dane, "OpisAP_KOLCE", QStringLiteral("AP-KOLCE"));
        pokaz(dane, "OpisAP_DILO", QStringLiteral("AP-DILO"));
    }

    // --- "Dane adresowe".
    QFormLayout* adres = NowaStrona(QStringLiteral("Dane adresowe"));
    adres->addRow(new QLabel(QStringLiteral("ZAMELDOWANIE"), adres->parentWidget()));
    PoleZPrzyciskami(adres, "ADRKODTERYT", QStringLiteral("Kod terytorialny"));
    pokaz(adres, "AdrKodTeryt_opis", QString());
    Pole(adres, "ADRKODPOCZTOWY", QStringLiteral("Kod pocztowy"));
    PoleZPrzyciskami(adres, "ADRMIEJSCOWOSC", QStringLiteral("Miejscowość"));
    Pole(adres, "ADRULICA", QStringLiteral("Ulica"));
    Pole(adres, "ADRDOM", QStringLiteral("Dom"));
    Pole(adres, "ADRLOKAL", QStringLiteral("Lokal"));
    Pole(adres, "ADRSKRYTKA", QStringLiteral("Zagraniczny kod poczt."));
    adres->addRow(new QLabel(QStringLiteral("ZAMIESZKANIE"), adres->parentWidget()));
    PoleZPrzyciskami(adres, "MSZKODTERYT", QStringLiteral("Kod terytorialny"));
    pokaz(adres, "MszKodTeryt_opis", QString());
    Pole(adres, "MSZKODPOCZTOWY", QStringLiteral("Kod pocztowy"));
    Pole(adres, "MSZMIEJSCOWOSC", QStringLiteral("Miejscowość"));
    Pole(adres, "MSZULICA", QStringLiteral("Ulica"));
    Pole(adres, "MSZDOM", QStringLiteral("Dom"));
    Pole(adres, "MSZLOKAL", QStringLiteral("Lokal"));
    Pole(adres, "ADRMAIL", QStringLiteral("E-mail"));
    {
        auto* line = new QWidget(adres->parentWidget());
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 0, 0);
        for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{actZameldowanieDoMieszkania,
                                                                            actWyczyscZamieszkanie}) {
            auto* b = new QPushButton(a->text(), line);
            SetControlLockable(b, false);
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
            l->addWidget(b);
        }
        l->addStretch(1);
        adres->addRow(line);
    }
    pokaz(adres, "TelefonyZWykazu", QStringLiteral("Telefony"));
    grdTelefony = new TQelDBGrid(adres->parentWidget());
    grdTelefony->setObjectName("grdTelefony");
    SetControlLockable(grdTelefony, false);
    actTelefonyCanEdit->LinkControl(grdTelefony);
    adres->addRow(grdTelefony);
    wiazania_.push_back([this](TdmPacjenci* dm) {
        grdTelefony->SetDataSet(dm ? &dm->TelefonyPacjenta : nullptr);
        if (dm)
            grdTelefony->SetColumns({{"TELEFON", "Telefon"},
                                     {"OPIS", "Opis"},
                                     {"SMSY", "SMS-y"},
                                     {"AKTUALNY", "Aktualny"},
                                     {"ZAGRANICZNY", "Zagraniczny"}});
    });
    auto* uwagaTelefony = new QLabel(
        QStringLiteral("Telefony proszę wpisywać bez odstępów, same cyfry. Telefony stacjonarne proszę podawać z "
                       "numerem kierunkowym krajowym. Zagraniczny nie jest sprawdzany pod względem budowy"),
        adres->parentWidget());
    uwagaTelefony->setWordWrap(true);
    adres->addRow(uwagaTelefony);

    // --- "Dodatkowe uprawnienia": not bound to the patient's editing.
    QFormLayout* upr = NowaStrona(QStringLiteral("Dodatkowe uprawnienia"));
    SetControlLockable(upr->parentWidget(), false);
    grdUprawnienia = new TQelDBGrid(upr->parentWidget());
    grdUprawnienia->setObjectName("grdUprawnienia");
    upr->addRow(grdUprawnienia);
    wiazania_.push_back([this](TdmPacjenci* dm) {
        grdUprawnienia->SetDataSet(dm ? &dm->UprawnieniaDodPacjenta : nullptr);
        if (dm)
            grdUprawnienia->SetColumns({{"UPRAWNIENIE_PO", "Uprawnienie"},
                                        {"OpisUprawnienia", "Opis"},
                                        {"DOK_PO_NAZWA", "Dokument"},
                                        {"DOK_PO_NUMER", "Nr dokumentu"},
                                        {"DOK_PO_DATA_WYST", "Data wystawienia"},
                                        {"DOK_PO_DATA_DO", "Data ważności"},
                                        {"DOK_PO_NPWZ", "Nr pr.wyk.zawodu lekarza"}});
    });
    auto poleZbioru = [this](QFormLayout* page, const char* field, const QString& label,
                             TQelClientDataSet TdmPacjenci::*zbior) {
        auto* e = new TQelDBEdit(page->parentWidget());
        e->setObjectName(QString("ed") + field);
        page->addRow(label, e);
        const std::string pole = field;
        wiazania_.push_back([e, pole, zbior](TdmPacjenci* dm) {
            e->SetDataSource(dm ? &(dm->*zbior) : nullptr, dm ? pole : std::string());
        });
        return e;
    };
    {
        auto* c = new TQelDBComboBox(upr->parentWidget());
        c->setObjectName("cbUPRAWNIENIE_PO");
        c->SetDictionary("Uprawnienia_PO");
        upr->addRow(QStringLiteral("Uprawnienie"), c);
        wiazania_.push_back([c](TdmPacjenci* dm) {
            c->SetDataSource(dm ? &dm->UprawnieniaDodPacjenta : nullptr, dm ? "UPRAWNIENIE_PO" : "");
        });
    }
    poleZbioru(upr, "DOK_PO_NAZWA", QStringLiteral("Dokument"), &TdmPacjenci::UprawnieniaDodPacjenta);
    poleZbioru(upr, "DOK_PO_NUMER", QStringLiteral("Nr dokumentu"), &TdmPacjenci::UprawnieniaDodPacjenta);
    poleZbioru(upr, "DOK_PO_DATA_WYST", QStringLiteral("Data wystawienia"), &TdmPacjenci::UprawnieniaDodPacjenta);
    poleZbioru(upr, "DOK_PO_DATA_DO", QStringLiteral("Data ważności"), &TdmPacjenci::UprawnieniaDodPacjenta);
    poleZbioru(upr, "DOK_PO_NPWZ", QStringLiteral("Nr pr.wyk.zawodu lekarza"), &TdmPacjenci::UprawnieniaDodPacjenta);

    // --- "Inne dane".
    QFormLayout* inne = NowaStrona(QStringLiteral("Inne dane"));
    slownik(inne, "StanCywilny", "StanCywilny", QStringLiteral("Stan cywilny"), true);
    PoleDodatkowe(inne, "NazwiskoPanienskie", QStringLiteral("Nazwisko panieńskie"));
    slownik(inne, "Wyksztalcenie", "Wyksztalcenie", QStringLiteral("Wykształcenie"), true);
    slownik(inne, "GrupaKrwi", "GrupyKrwi", QStringLiteral("Grupa krwi"), true);
    slownik(inne, "Firma", "FirmyUbezpieczeniowe", QStringLiteral("Firma ubezpieczeniowa"), true);
    PoleDodatkowe(inne, "Oddzial", QStringLiteral("Oddział"));
    PoleDodatkowe(inne, "Legitymacja", QStringLiteral("Legitymacja"));
    PoleDodatkowe(inne, "Frm_nazwa", QStringLiteral("Miejsce pracy / szkoła / uczelnia"));
    PoleDodatkowe(inne, "Frm_NIP", QStringLiteral("NIP"));
    auto* nipTyp = slownik(inne, "Frm_NIP_TYP", "", QStringLiteral("Rodzaj identyfikatora"), true);
    nipTyp->SetLocalDictionary({"0=NIP", "1=Pesel", "2=Paszport"});
    PoleDodatkowe(inne, "Frm_KodPoczt", QStringLiteral("Kod pocztowy"));
    PoleDodatkowe(inne, "Frm_Miejsc", QStringLiteral("Miejscowość"));
    PoleDodatkowe(inne, "Frm_ulica", QStringLiteral("Ulica"));
    PoleDodatkowe(inne, "Frm_dom", QStringLiteral("Dom"));
    PoleDodatkowe(inne, "Frm_lokal", QStringLiteral("Lokal"));
    PoleDodatkowe(inne, "Frm_telefon", QStringLiteral("Telefon"));
    PoleDodatkowe(inne, "Zawod", QStringLiteral("Zawód"));
    PoleDodatkowe(inne, "Narazenia", QStringLiteral("Narażenia"));
    Pole(inne, "UPOWAZNIENIE_INFO", QStringLiteral("Upoważnienie do informacji"));
    Pole(inne, "UPOWAZNIENIE_ODBIOR", QStringLiteral("Upoważnienie do odbioru dokumentacji"));
    Pole(inne, "POCHODZENIEDANYCH", QStringLiteral("Pochodzenie danych osobowych (domyślnie od pacjenta)"));
    const std::vector<std::string> zgody{"T=Wyraził(-a) zgodę", "N=Nie wyraził(-a) zgody"};
    slownik(inne, "ZGODA_OSOBOWE", "", QStringLiteral("Zgoda na przetwarzanie danych"))->SetLocalDictionary(zgody);
    Pole(inne, "DATA_OSOBOWE", QStringLiteral("z dnia"));
    slownik(inne, "ZGODA_MARKETING", "", QStringLiteral("Zgoda marketingowa"))->SetLocalDictionary(zgody);
    Pole(inne, "DATA_MARKETING", QStringLiteral("z dnia"));
    {
        gbHaslaInternetowe = new QGroupBox(QStringLiteral("Hasła internetowe"), inne->parentWidget());
        gbHaslaInternetowe->setObjectName("gbHaslaInternetowe");
        auto* l = new QFormLayout(gbHaslaInternetowe);
        for (auto [field, label] : {std::pair{"iLoginKlucz", "Identyfikator"}, std::pair{"iLoginHaslo", "Hasło serwisu"}}) {
            auto* e = new TQelDBEdit(gbHaslaInternetowe);
            e->setObjectName(QString("ed") + field);
            e->setReadOnly(true);
            e->SetLockable(false);
            l->addRow(QString::fromUtf8(label), e);
            podglady.emplace_back(e, field);
        }
        inne->addRow(gbHaslaInternetowe);
    }
    {
        // The registration in the office's clinic, edited here.
        auto* gb = new QGroupBox(QStringLiteral("PACJENT LECZY SIĘ W PORADNI"), inne->parentWidget());
        gb->setObjectName("gbPoradnia");
        auto* l = new QFormLayout(gb);
        poleZbioru(l, "REJESTRACJA", QStringLiteral("Od dnia"), &TdmPacjenci::PacjenciPoradni);
        poleZbioru(l, "NUMER", QStringLiteral("Numer"), &TdmPacjenci::PacjenciPoradni);
        poleZbioru(l, "KONIEC", QStringLiteral("Wyrejestrowano"), &TdmPacjenci::PacjenciPoradni);
        inne->addRow(gb);
        gbPoradnia_ = gb;
    }

    // --- "Pomiary pacjenta": the filter, the commands, the list.
    tsPomiary = new QWidget(Strony());
    tsPomiary->setObjectName("tsPomiary");
    SetControlLockable(tsPomiary, false);
    {
        auto* l = new QVBoxLayout(tsPomiary);
        auto* gora = new QHBoxLayout;
        auto* daty = new QFormLayout;
        edPomiaryOd = new TQelDate(tsPomiary);
        edPomiaryOd->setObjectName("edPomiaryOd");
        edPomiaryOd->RegisterOpenDataObject("PoczatekPomiarow", &filtr_);
        edPomiaryDo = new TQelDate(tsPomiary);
        edPomiaryDo->setObjectName("edPomiaryDo");
        edPomiaryDo->RegisterOpenDataObject("KoniecPomiarow", &filtr_);
        daty->addRow(QStringLiteral("Od"), edPomiaryOd);
        daty->addRow(QStringLiteral("do"), edPomiaryDo);
        gora->addLayout(daty);
        lbRodzajePomiarow = new TQelCheckListBox(tsPomiary);
        lbRodzajePomiarow->setObjectName("lbRodzajePomiarow");
        lbRodzajePomiarow->SetLocalDictionary({"OBS=Obserwacje własne", "PCK=Pomiar ciśnienia krwi",
                                               "CKR=Poziom cukru we krwi [mg/dl]", "TMP=Temperatura ciała",
                                               "MSA=Masa ciała", "TYT=Palenie tytoniu"});
        lbRodzajePomiarow->setFlow(QListView::TopToBottom);
        lbRodzajePomiarow->setWrapping(true);
        lbRodzajePomiarow->setMaximumHeight(70);
        lbRodzajePomiarow->RegisterOpenDataObject("RodzajePomiarow", &filtr_);
        gora->addWidget(lbRodzajePomiarow, 1);
        auto* przyciski = new QVBoxLayout;
        gora->addLayout(przyciski);
        l->addLayout(gora);
        grdPomiary = new TQelDBGrid(tsPomiary);
        grdPomiary->setObjectName("grdPomiary");
        l->addWidget(grdPomiary, 1);
        auto* dol = new QFormLayout;
        for (auto [field, label] : {std::pair{"OpisCzasu", "Czas"}, std::pair{"NazwImieUtworzyl", "Pomiar wykonał(-a)"}}) {
            auto* e = new TQelDBEdit(tsPomiary);
            e->setObjectName(QString("edPomiar") + field);
            e->setReadOnly(true);
            dol->addRow(QString::fromUtf8(label), e);
            const std::string pole = field;
            wiazania_.push_back([e, pole](TdmPacjenci* dm) {
                e->SetDataSource(dm ? &dm->PomiaryPacjentow : nullptr, dm ? pole : std::string());
            });
        }
        auto* obserwacja = new TQelDBMemo(tsPomiary);
        obserwacja->setObjectName("mmPomiarObserwacja");
        obserwacja->setReadOnly(true);
        obserwacja->setMaximumHeight(70);
        dol->addRow(QStringLiteral("Obserwacja"), obserwacja);
        wiazania_.push_back([obserwacja](TdmPacjenci* dm) {
            obserwacja->SetDataSource(dm ? &dm->PomiaryPacjentow : nullptr, dm ? "Obserwacje" : "");
        });
        l->addLayout(dol);
        // The command buttons are made with their actions (DodajAkcje).
        przyciskiPomiarow_ = przyciski;
    }
    Strony()->addTab(tsPomiary, QStringLiteral("Pomiary pacjenta"));
    wiazania_.push_back([this](TdmPacjenci* dm) {
        grdPomiary->SetDataSet(dm ? &dm->PomiaryPacjentow : nullptr);
        if (dm)
            grdPomiary->SetColumns({{"KtoUtworzyl", "Kto"},
                                    {"OpisCzasu", "Czas"},
                                    {"OpisRodzaju", "Rodzaj"},
                                    {"Skurczowe", "Skur."},
                                    {"Rozkurczowe", "Rozk."},
                                    {"Puls", "Puls"},
                                    {"Arytmia", "Arytmia"},
                                    {"CukierWeKrwi", "Cukier"},
                                    {"Temperatura", "Temp."},
                                    {"Masa", "Masa"},
                                    {"Wzrost", "Wzrost"},
                                    {"BMI", "BMI"},
                                    {"ObwodPasa", "Obw.pasa"},
                                    {"Tyton", "Tytoń"},
                                    {"OPIS", "Opis"},
                                    {"NazwImieUtworzyl", "Pomiar wykonał(-a)"}});
    });

    // --- "Uzębienie": the chart, its legend and notes.
    tsUzebienie = new QWidget(Strony());
    tsUzebienie->setObjectName("tsUzebienie");
    SetControlLockable(tsUzebienie, false);
    {
        auto* l = new QVBoxLayout(tsUzebienie);
        auto* siatka = new QGridLayout;
        const std::vector<std::string> pola = PolaUzebienia();
        for (std::size_t i = 0; i < pola.size(); ++i) {
            auto* c = new TQelDBComboBox(tsUzebienie);
            c->setObjectName(QString::fromStdString("cb" + pola[i]));
            c->SetDictionary("Uzebienie");
            c->setToolTip(QString::fromStdString(pola[i]));
            c->setMaximumWidth(80);
            const int cwiartka = static_cast<int>(i / 13), poz = static_cast<int>(i % 13);
            siatka->addWidget(c, (cwiartka / 2) * 2 + (poz >= 8 ? 1 : 0), (cwiartka % 2) * 8 + poz % 8);
            const std::string pole = pola[i];
            wiazania_.push_back([c, pole](TdmPacjenci* dm) {
                c->SetDataSource(dm ? &dm->PacjenciMemo : nullptr, dm ? pole : std::string());
            });
            c->SetColorList(KoloryUzebienia());
        }
        l->addLayout(siatka);
        auto* legenda = new QLabel(QStringLiteral("B - Brak zęba, C - próChnica, W - Wypełnienie, N - ząb "
                                                  "Niewyrżnięty, K - Korona protetyczna, U - ząb lub korzeń do "
                                                  "Usunięcia, O - kamień lub Osad nazębny"),
                                   tsUzebienie);
        legenda->setWordWrap(true);
        l->addWidget(legenda);
        auto* uwagi = new TQelDBMemo(tsUzebienie);
        uwagi->setObjectName("mmUzebienie_Uwagi");
        l->addWidget(uwagi, 1);
        wiazania_.push_back([uwagi](TdmPacjenci* dm) {
            uwagi->SetDataSource(dm ? &dm->PacjenciMemo : nullptr, dm ? "Uzebienie_Uwagi" : "");
        });
    }
    Strony()->addTab(tsUzebienie, QStringLiteral("Uzębienie"));

    // --- "Uwagi".
    QFormLayout* uw = NowaStrona(QStringLiteral("Uwagi"));
    auto* uwagi = new TQelDBMemo(uw->parentWidget());
    uwagi->setObjectName("mmUWAGI");
    uw->addRow(uwagi);
    wiazania_.push_back([uwagi](TdmPacjenci* dm) { uwagi->SetDataSource(dm ? &dm->Pacjenci : nullptr, dm ? "UWAGI" : ""); });

    // The read-only descriptions follow the patient row.
    for (const auto& [e, field] : podglady) {
        TQelDBEdit* edit = e;
        const std::string pole = field;
        wiazania_.push_back([edit, pole](TdmPacjenci* dm) {
            edit->SetDataSource(dm ? &dm->Pacjenci : nullptr, dm ? pole : std::string());
        });
    }

    lblZablokowane = new QLabel(Client());
    lblZablokowane->setObjectName("lblZablokowane");
    lblZablokowane->setStyleSheet("color: red");
    lblZablokowane->hide();
    ClientLayout()->addWidget(lblZablokowane);
}

void TfrmPacjenci::PoleZPrzyciskami(QFormLayout* page, const char* field, const QString& label)
{
    TQelDBEdit* edit = Pole(page, field, label);
    int row = -1;
    QFormLayout::ItemRole role{};
    page->getWidgetPosition(edit, &row, &role);
    page->removeWidget(edit);
    auto* line = new QWidget(page->parentWidget());
    auto* l = new QHBoxLayout(line);
    l->setContentsMargins(0, 0, 0, 0);
    edit->setParent(line);
    l->addWidget(edit, 1);
    PrzyciskiPola p;
    p.pole = field;
    p.lewy = PrzyciskPola(line, (std::string("btn") + field).c_str(), QStringLiteral("..."));
    p.prawy = PrzyciskPola(line, (std::string("btn") + field + "Usun").c_str(), QStringLiteral("X"));
    l->addWidget(p.lewy);
    l->addWidget(p.prawy);
    page->setWidget(row, QFormLayout::FieldRole, line);
    const std::string pole = field;
    if (pole == "ADRMIEJSCOWOSC") {
        connect(p.lewy, &QToolButton::clicked, this, [this] { RunHandler([this] { WybierzMiasto(); }); });
        // The town is a typed text: clearing it takes the city code too.
        connect(p.prawy, &QToolButton::clicked, this, [this] {
            RunHandler([this] {
                EdytujPacjenta();
                dmPacjenci()->Pacjenci.FieldByName("ADRMIEJSCOWOSC").Clear();
                UpdateFormState();
            });
        });
    } else {
        connect(p.lewy, &QToolButton::clicked, this, [this, pole] { RunHandler([this, pole] { WybierzKodTeryt(pole); }); });
        connect(p.prawy, &QToolButton::clicked, this, [this, pole] {
            RunHandler([this, pole] {
                EdytujPacjenta();
                dmPacjenci()->Pacjenci.FieldByName(pole).Clear();
                UpdateFormState();
            });
        });
    }
    przyciskiPol_.push_back(p);
}

void TfrmPacjenci::WybierzKodTeryt(const std::string& pole)
{
    std::string kod;
    if (ExecuteTreeSeekArgs(trSeekKodTeryt, kod, {}, true) && !kod.empty()) {
        EdytujPacjenta();
        dmPacjenci()->Pacjenci.FieldByName(pole).SetAsString(kod);
    }
    UpdateFormState();
}

void TfrmPacjenci::WybierzMiasto()
{
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    FormRef<TskKodyMiast> look;
    look = new TskKodyMiast();
    const bool ok = ExecuteForm(look, options);
    TQelClientDataSet* miasta = look ? look->DataSet() : nullptr;
    if (ok && miasta && miasta->Active() && !miasta->IsEmpty()) {
        const std::string miasto = miasta->FieldByName("MIASTO").AsString();
        const std::string kodMiasta = miasta->FieldByName("KOD_MIASTA").AsString();
        const std::string kodGminy = miasta->FieldByName("KOD_GMINY").AsString();
        EdytujPacjenta();
        TQelClientDataSet& p = dmPacjenci()->Pacjenci;
        // The name first: its change clears the city code written next.
        p.FieldByName("ADRMIEJSCOWOSC").SetAsString(miasto);
        p.FieldByName("ADRKOD_MIASTA").SetAsString(kodMiasta);
        p.FieldByName("ADRKODTERYT").SetAsString(kodGminy);
    }
    delete look.data();
    UpdateFormState();
}

void TfrmPacjenci::DodajAkcje()
{
    auto akcja = [this](const char* name, const char* caption, const std::string& states) {
        auto* a = new TQelAction(QString::fromUtf8(caption), ActionList());
        a->setObjectName(name);
        a->SetActionStates(states);
        return a;
    };
    auto akcjaDB = [this](const char* name, const char* caption, const std::string& states) {
        auto* a = new TQelDBAction(QString::fromUtf8(caption), ActionList());
        a->setObjectName(name);
        a->SetActionStates(states);
        return a;
    };
    const std::string dostepny = "[SYSTEM]\nPACJENTDOSTEPNY\n";

    actKartaSzczepien = akcja("actKartaSzczepien", "Karta szczepień", "[FORM]\nISDATA\n!EDIT");
    actKartaSzczepien->OnExecute = [this](TQelAction& a) {
        FormOptions options;
        options.masterForm = this;
        options.args = {Arg('P')};
        options.paramObject = &Pozyczka();
        ExecuteFormByName("TfrmKartaSzczepien", frmKartaSzczepien, options, a.text().toStdString());
    };
    actWydanieDok = akcja("actWydanieDok", "Historia wydania dokumentacji medycznej", "[FORM]\nISDATA\n!EDIT\n[USER]\nEDIT");
    actWydanieDok->OnExecute = [this](TQelAction& a) {
        FormOptions options;
        options.modal = true;
        options.masterForm = this;
        options.releaseAfterClose = true;
        options.paramObject = &Pozyczka();
        FormRef<TqelForm> form;
        ExecuteFormByName("TfrmWydanieDokumentacji", form, options, a.text().toStdString());
    };
    actZArchiwum = akcja("actZArchiwum", "Przywrócenie danych archiwalnych", "[FORM]\nISDATA\n!EDIT");
    actZArchiwum->OnExecute = [this](TQelAction& a) {
        TdmPacjenci* m = dmPacjenci();
        FormOptions options;
        options.modal = true;
        options.masterForm = this;
        options.releaseAfterClose = true;
        options.args = {Arg(static_cast<int>(m ? m->KluczPacjenta() : 0)), Arg(Tekst("NazwImieAdres"))};
        FormRef<TqelForm> form;
        ExecuteFormByName("TwrkZArchiwumMed", form, options, a.text().toStdString());
    };
    actERozliczenia = akcja("actERozliczenia", "Płatności pacjenta (w tym internetowe)", "[FORM]\nISDATA\n!EDIT");
    // The payments dialog in its management mode.
    actERozliczenia->OnExecute = [this](TQelAction& a) {
        FormOptions options;
        options.masterForm = this;
        options.paramObject = &Pozyczka();
        FormRef<TqelForm> okno;
        ExecuteFormByName("TdlgERozliczenia", okno, options, a.text().toStdString());
    };
    actAP_KOLCE = akcja("actAP_KOLCE", "Komunikacja z AP-KOLCE", "[FORM]\nISDATA\n!EDIT");
    // The waiting-list dialog over this patient: the history of sends only.
    actAP_KOLCE->OnExecute = [this](TQelAction& a) {
        DialogOptions options;
        options.masterForm = this;
        options.paramObject = &Pozyczka();
        options.args = {Arg(std::string("P"))};
        ExecuteDialogByName("TdlgAP_KOLCE", options, a.text().toStdString());
    };

    // Insurance check and statements.
    actEwus = akcjaDB("actEwus", "Sprawdzenie e-WUŚ", dostepny + "[FORM]\nCANEDIT\nEWUS\n[USER]\nEDIT");
    actEwus->BeforeTransaction = [this](TQelDBAction&) {
        const bool pesel = !Trim(Tekst("PESEL")).empty();
        if (!AskYesNo(pesel ? "Czy sprawdzić uprawnienia pacjenta ?" : "Czy sprawdzić uprawnienia opiekuna dziecka ?"))
            throw SilentAbort();
    };
    actEwus->InsideTransaction = [this](TQelDBAction&) {
        TQelProgram* program = TQelProgram::Current();
        const TQelServiceLogin login = program ? program->eWUS() : TQelServiceLogin{};
        dmPacjenci()->WeryfikacjaEWUS(login.usr, login.psw, login.idntLek, true);
    };
    actEwus->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    auto oswiadczenie = [this](TQelDBAction* a, const std::string& rodzaj) {
        auto dane = std::make_shared<std::optional<DaneOswiadczenia>>();
        a->BeforeTransaction = [dane, rodzaj, this](TQelDBAction&) {
            TdmPacjenci* dm = dmPacjenci();
            DaneOswiadczenia d;
            d.Dzien = Today();
            if (dm->DialogOswiadczenia) {
                if (!dm->DialogOswiadczenia(rodzaj, d))
                    throw SilentAbort();
                *dane = d;
            } else {
                *dane = PodajDaneOswiadczenia(rodzaj);
                if (!*dane)
                    throw SilentAbort();
            }
        };
        a->InsideTransaction = [dane, rodzaj, this](TQelDBAction&) {
            dmPacjenci()->OswiadczeniePacjenta(rodzaj, **dane);
        };
        a->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    };
    actOswiaczenieWlasne = akcjaDB("actOswiaczenieWlasne", "Oświadczenie własne",
                                   dostepny + "[FORM]\nISDATA\nCANEDIT\nJESTPESEL\n!EDIT\n[USER]\nEDIT");
    oswiadczenie(actOswiaczenieWlasne, "OSW");
    actOswiadczenieOpiekuna = akcjaDB("actOswiadczenieOpiekuna", "Oświadczenie opiekuna",
                                      dostepny + "[FORM]\nISDATA\nCANEDIT\n!EDIT\nJESTJAKISPESEL\n[USER]\nEDIT");
    oswiadczenie(actOswiadczenieOpiekuna, "OSO");
    actUsunOswiadczenie = akcjaDB("actUsunOswiadczenie", "Usuń oświadczenie",
                                  dostepny + "[FORM]\nISDATA\nCANEDIT\nOSWIADCZENIE\n!EDIT\n[USER]\nEDIT");
    actUsunOswiadczenie->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć oświadczenie z systemu ?"))
            throw SilentAbort();
    };
    actUsunOswiadczenie->InsideTransaction = [this](TQelDBAction&) { dmPacjenci()->UsunOswiadczenie(); };
    actUsunOswiadczenie->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actDrukujOswiadczenie = akcja("actDrukujOswiadczenie", "Drukuj oświadczenie", "[FORM]\nOSWIADCZENIE\n!EDIT\nISDATA");
    actDrukujOswiadczenie->OnExecute = [this](TQelAction& a) {
        if (prnOswiadczenie)
            TqelForm::CloseExternally(prnOswiadczenie.data());
        const bool wlasne = dmPacjenci()->Odpowiedzi_EWUS.FieldByName("TEST_CWU").AsString() == "OSW";
        FormOptions options;
        options.masterForm = this;
        options.paramObject = ParamObject();
        options.args = {Arg(std::string(wlasne ? "OW1" : "OO1"))};
        ExecuteFormByName("TprnRejestracja", prnOswiadczenie, options, a.text().toStdString());
    };
    {
        auto* menu = new QMenu(this);
        menu->setObjectName("pmEwus");
        for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{
                 actEwus, actOswiaczenieWlasne, actOswiadczenieOpiekuna, actDrukujOswiadczenie, actUsunOswiadczenie})
            Pozycja(menu, a->text(), a);
        btnEwus_->setMenu(menu);
        grdEwus->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grdEwus, &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint& at) { menu->popup(grdEwus->mapToGlobal(at)); });
        // The answer of a row, as the service sent it.
        connect(grdEwus, &QAbstractItemView::doubleClicked, this, [this] {
            if (GetFormState("EDIT") || !dmPacjenci())
                return;
            TQelClientDataSet& ewus = dmPacjenci()->Odpowiedzi_EWUS;
            if (ewus.Active() && !ewus.IsEmpty())
                RunHandler([&] { PokazXML(ewus.FieldByName("DANE").AsString(), ewus.FieldByName("Opis_cwu").AsString()); });
        });
    }

    // Internet password.
    actUsunHasloInternetu = akcja("actUsunHasloInternetu", "Usuń/odblokuj hasło do internetu",
                                  dostepny + "[FORM]\nCANEDIT\nISDATA\nJESTHASLOINTERNETU\n[USER]\nEDIT");
    actUsunHasloInternetu->OnExecute = [this](TQelAction&) {
        EdytujPacjenta();
        dmPacjenci()->Pacjenci.FieldByName("IHASLO").Clear();
        UpdateFormState();
    };
    actBlokujHasloInternetu = akcja("actBlokujHasloInternetu", "Blokuj hasło internetu",
                                    dostepny + "[FORM]\nCANEDIT\nISDATA\n!ZABLOKOWANEHASLOINTERNETU\n[USER]\nEDIT");
    actBlokujHasloInternetu->OnExecute = [this](TQelAction&) {
        EdytujPacjenta();
        dmPacjenci()->Pacjenci.FieldByName("IHASLO").SetAsString("!!!!!!!!!");
        UpdateFormState();
    };

    // Photo.
    actZdjeciePobierz = akcja("actZdjeciePobierz", "Pobierz zdjęcie", dostepny + "[FORM]\nCANEDIT\nISDATA\n[USER]\nEDIT");
    actZdjeciePobierz->OnExecute = [this](TQelAction&) {
        if (!dokumenty_)
            return;
        const std::string plik = WyborZdjecia() ? WyborZdjecia()() : std::string();
        if (plik.empty())
            return;
        // Only a picture is stored: the content is read, not the extension trusted.
        QImageReader reader(QString::fromStdString(plik));
        const QByteArray format = reader.format();
        if ((format != "jpeg" && format != "bmp") || reader.read().isNull())
            throw Error("Plik nie zawiera obrazu JPG ani BMP");
        const std::int64_t klucz = dokumenty_->UtworzDaneDokumentu(0, dmPacjenci()->KluczPacjenta(), false, true,
                                                                   false, plik, ZawartoscPliku(plik));
        if (klucz <= 0)
            throw Error("Brak pliku : " + plik);
        EdytujPacjenta();
        dmPacjenci()->Pacjenci.FieldByName("ZDJECIE").SetAsInteger(klucz);
        PokazZdjecie();
        UpdateFormState();
    };
    actZdjecieUsun = akcja("actZdjecieUsun", "Usuń zdjęcie",
                           dostepny + "[FORM]\nCANEDIT\nISDATA\nJESTZDJECIE\n[USER]\nEDIT");
    actZdjecieUsun->OnExecute = [this](TQelAction&) {
        EdytujPacjenta();
        dmPacjenci()->Pacjenci.FieldByName("ZDJECIE").Clear();
        PokazZdjecie();
        UpdateFormState();
    };
    {
        auto* menu = new QMenu(this);
        menu->setObjectName("pmZdjecie");
        Pozycja(menu, actZdjeciePobierz->text(), actZdjeciePobierz);
        Pozycja(menu, actZdjecieUsun->text(), actZdjecieUsun);
        connect(imgZdjecie, &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint& at) { menu->popup(imgZdjecie->mapToGlobal(at)); });
        pnlZdjecie->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pnlZdjecie, &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint& at) { menu->popup(pnlZdjecie->mapToGlobal(at)); });
    }

    // Measurements.
    actPomiary = akcja("actPomiary", "Pomiary otwórz", "[FORM]\nISDATA\n!EDIT");
    actPomiary->OnExecute = [this](TQelAction&) {
        dmPacjenci()->PomiaryOtworz(filtr_);
        UpdateFormState();
    };
    actNowyPomiar = akcjaDB("actNowyPomiar", "Nowy pomiar", "[FORM]\nISDATA\n!EDIT\n[USER]\nEDIT");
    auto pomiar = std::make_shared<std::optional<WynikPomiaru>>();
    actNowyPomiar->BeforeTransaction = [pomiar](TQelDBAction&) {
        *pomiar = PodajPomiarPacjenta();
        if (!*pomiar)
            throw SilentAbort();
    };
    actNowyPomiar->InsideTransaction = [this, pomiar](TQelDBAction&) {
        TdmPacjenci* dm = dmPacjenci();
        MiejscePomiaru miejsce;
        TobjDaneWizyty* obj = dm->objDaneWizyty ? dm->objDaneWizyty : KontekstWizyty();
        if (obj && &obj->dmPacjenci() == dm)
            miejsce = MiejscePomiaru{obj->Pobyt(), obj->Zaklad(), obj->Wizyta()};
        const WynikPomiaru& w = **pomiar;
        dm->PomiarDodaj(filtr_, w.Rodzaj, w.Czas, w.Opis, w.Dane, miejsce);
    };
    actNowyPomiar->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actNowyPomiar->AfterRollback = actNowyPomiar->AfterCommit;
    actUsunPomiar = akcjaDB("actUsunPomiar", "Usuń pomiar", "[FORM]\nISDATA\n!EDIT\nPOMIARDOUSUNIECIA\n[USER]\nEDIT");
    actUsunPomiar->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć dane pomiaru ?"))
            throw SilentAbort();
    };
    actUsunPomiar->InsideTransaction = [this](TQelDBAction&) { dmPacjenci()->PomiarUsun(); };
    actUsunPomiar->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actUsunPomiar->AfterRollback = actUsunPomiar->AfterCommit;
    if (QVBoxLayout* uklad = przyciskiPomiarow_) {
        for (auto [a, name, caption] : {std::tuple{static_cast<TQelCustomAction*>(actPomiary), "btnPomiary", "Zastosuj"},
                                        std::tuple{static_cast<TQelCustomAction*>(actNowyPomiar), "btnNowyPomiar", "Nowy pomiar"},
                                        std::tuple{static_cast<TQelCustomAction*>(actUsunPomiar), "btnUsunPomiar", "Usuń pomiar"}}) {
            auto* b = new QPushButton(QString::fromUtf8(caption), tsPomiary);
            b->setObjectName(name);
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
            b->setEnabled(a->isEnabled());
            uklad->addWidget(b);
        }
        uklad->addStretch(1);
    }

    // Insurer and reporting person.
    const std::string ubezpieczyciel = dostepny + "[FORM]\nCANEDIT\nISDATA\nUBEZPIECZYCIELDOSTEPNY\n[USER]\nEDIT";
    actWyborUbezpieczyciela = akcja("actWyborUbezpieczyciela", "Wybór ubezpieczyciela", ubezpieczyciel);
    actNowyUbezpieczyciel = akcja("actNowyUbezpieczyciel", "Nowy ubezpieczyciel", ubezpieczyciel);
    actDaneUbezpieczyciela = akcja("actDaneUbezpieczyciela", "Dane ubezpieczyciela",
                                   dostepny + "[FORM]\nCANEDIT\nISDATA\nJESTUBEZPIECZYCIEL\n[USER]\nEDIT");
    auto wybor = [this](const char* pole) {
        FormOptions options;
        options.modal = true;
        options.masterForm = this;
        options.args = {Arg(std::string()), Arg(std::string()), Arg(false), Arg(std::string()), Arg(FZakladOrg)};
        FormRef<TskPacjenci> look;
        if (!ExecuteForm(look, options) || SeekResultKey() <= 0)
            return;
        const std::int64_t klucz = SeekResultKey();
        if (klucz == dmPacjenci()->KluczPacjenta())
            throw Error("To jest ten sam pacjent");
        EdytujPacjenta();
        dmPacjenci()->Pacjenci.FieldByName(pole).SetAsInteger(klucz);
        UpdateFormState();
    };
    actWyborUbezpieczyciela->OnExecute = [wybor](TQelAction&) { wybor("UBEZPIECZYCIEL"); };
    actNowyUbezpieczyciel->OnExecute = [this](TQelAction&) {
        std::int64_t zapisany = 0;
        if (OtworzUbezpieczyciela(0, zapisany) && zapisany > 0)
            UstawUbezpieczyciela(zapisany);
    };
    actDaneUbezpieczyciela->OnExecute = [this](TQelAction&) {
        std::int64_t zapisany = 0;
        OtworzUbezpieczyciela(Liczba("UBEZPIECZYCIEL"), zapisany);
    };
    actUsunUbezpieczyciela = akcja("actUsunUbezpieczyciela", "Usuń ubezpieczyciela",
                                   dostepny + "[FORM]\nCANEDIT\nISDATA\nJESTUBEZPIECZYCIEL\n[USER]\nEDIT");
    actUsunUbezpieczyciela->OnExecute = [this](TQelAction&) {
        EdytujPacjenta();
        dmPacjenci()->Pacjenci.FieldByName("UBEZPIECZYCIEL").Clear();
        UpdateFormState();
    };
    actWyborZglaszajacego = akcja("actWyborZglaszajacego", "Wybór zgłaszającego",
                                  dostepny + "[FORM]\nCANEDIT\nISDATA\n[USER]\nEDIT");
    actWyborZglaszajacego->OnExecute = [wybor](TQelAction&) { wybor("ZGLASZAJACY"); };
    actUsunZglaszajacego = akcja("actUsunZglaszajacego", "Usuń zgłaszającego",
                                 dostepny + "[FORM]\nCANEDIT\nISDATA\n[USER]\nEDIT");
    actUsunZglaszajacego->OnExecute = [this](TQelAction&) {
        EdytujPacjenta();
        dmPacjenci()->Pacjenci.FieldByName("ZGLASZAJACY").Clear();
        UpdateFormState();
    };
    {
        auto* menu = new QMenu(this);
        menu->setObjectName("pmUbezpieczyciel");
        for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{actWyborUbezpieczyciela,
                                                                            actNowyUbezpieczyciel, actDaneUbezpieczyciela})
            Pozycja(menu, a->text(), a);
        btnUbezpieczyciel_->setMenu(menu);
        btnUbezpieczyciel_->setPopupMode(QToolButton::InstantPopup);
        connect(btnUbezpieczycielUsun_, &QToolButton::clicked, actUsunUbezpieczyciela, &QAction::trigger);
        connect(btnZglaszajacy_, &QToolButton::clicked, actWyborZglaszajacego, &QAction::trigger);
        connect(btnZglaszajacyUsun_, &QToolButton::clicked, actUsunZglaszajacego, &QAction::trigger);
    }

    // Menus: the template's entries, then the office's.
    for (TQelAction* a : {actKartaSzczepien, actWydanieDok, actZArchiwum})
        Pozycja(MenuPacjent(), a->text(), a);
    QMenu* menu = MenuPodreczne();
    menu->addSeparator();
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{
             actKartaSzczepien, actPowiadomieniaPacjenta, actKontakty, actERozliczenia, actWydanieDok, actAP_KOLCE})
        Pozycja(menu, a->text(), a);
    menu->addSeparator();
    Pozycja(menu, actZArchiwum->text(), actZArchiwum);
    menu->addSeparator();
    Pozycja(menu, actUsunHasloInternetu->text(), actUsunHasloInternetu);
    Pozycja(menu, actBlokujHasloInternetu->text(), actBlokujHasloInternetu);
    // The archive wizard only where the firm keeps an archive database; the
    // registration desk's own commands only there.
    TQelProgram* program = TQelProgram::Current();
    const bool archiwum =
        program && !program->ProgramVariables().ReadAsString("Firma", "BazaArchiwum", "").empty();
    Ukryj(actZArchiwum, !archiwum);
    actZArchiwum->setVisible(archiwum);
    const bool rejestracja = programId_ == "VOVAREVARED";
    Ukryj(actAP_KOLCE, !rejestracja);
    Ukryj(actKontakty, !rejestracja);
    actAP_KOLCE->setVisible(rejestracja);
}

void TfrmPacjenci::PowiazDane(TdmPacjenci* dm)
{
    for (const auto& w : wiazania_)
        w(dm);
}

void TfrmPacjenci::KonfigurujFormatke()
{
    TdmPacjenci* dm = dmPacjenci();
    if (!dm)
        return;
    if (!PacjenciZewnetrzni()) {
        dm->Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
        dm->SynchronizacjaTelefonow = true;
    }
    // Internet passwords only where patients log in, and only with the right.
    bool hasla = false;
    if (programId_ == "VOVAREVARED" || programId_ == "DOZODOR")
        if (TQelProgram* program = TQelProgram::Current())
            hasla = HasUserRight(*program, "ADMINISTRACYJNE", "IHASLA", 0, false, false, "YES");
    gbHaslaInternetowe->setVisible(hasla);
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{actUsunHasloInternetu, actBlokujHasloInternetu}) {
        Ukryj(a, !hasla);
        a->setVisible(hasla);
    }
    gbPoradnia_->setVisible(programId_ == "DOZODOR");
    PowiazDane(dm);
    dm->OdpowiedziEwusOtworz();
    const int pomiary = Strony()->indexOf(tsPomiary);
    if (programId_ == "VOVAREVARED") {
        Strony()->setTabVisible(pomiary, false);
    } else if (!dm->PoOtwarciuPacjenta) {
        // The measurements follow the patient, unless another form already
        // has them follow it.
        podlaczonoPomiary_ = true;
        dm->PoOtwarciuPacjenta = [this](TQelClientDataSet&) {
            TdmPacjenci* m = dmPacjenci();
            if (m && m->KluczPacjenta() > 0)
                m->PomiaryOtworz(filtr_);
        };
        if (dm->KluczPacjenta() > 0)
            dm->PomiaryOtworz(filtr_);
    }
}

void TfrmPacjenci::WyczyscDane()
{
    TfrmPacjenciTemplate::WyczyscDane();
    PokazZdjecie();
}

void TfrmPacjenci::SetBlokadaZamykania(bool value)
{
    TqelEditForm::SetBlokadaZamykania(value);
    actKoniec->setVisible(!value);
    if (CloseButton())
        CloseButton()->setVisible(!value);
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowSystemMenuHint, !value);
    flags.setFlag(Qt::WindowMinimizeButtonHint, !value);
    flags.setFlag(Qt::WindowMaximizeButtonHint, !value);
    flags.setFlag(Qt::WindowCloseButtonHint, !value);
    if (value)
        flags.setFlag(Qt::CustomizeWindowHint, true);
    setWindowFlags(flags);
}

bool TfrmPacjenci::ZdjeciePokazane() const { return imgZdjecie && !imgZdjecie->isHidden(); }

void TfrmPacjenci::PokazZdjecie()
{
    const std::int64_t klucz = Liczba("ZDJECIE");
    if (!dokumenty_ || klucz < 1) {
        imgZdjecie->clear();
        imgZdjecie->hide();
        return;
    }
    // A missing record only hides the picture.
    if (!dokumenty_->OtworzDaneDokumentu(klucz, false)) {
        imgZdjecie->clear();
        imgZdjecie->hide();
        return;
    }
    const std::string plik = NowyPlikRoboczy(dokumenty_->Dane.FieldByName("ZAWARTOSC").AsString());
    QPixmap obraz;
    try {
        dokumenty_->PobierzDaneDokumentu(klucz, 0, plik);
        obraz.load(QString::fromStdString(plik));
    } catch (...) {
        QFile::remove(QString::fromStdString(plik));
        throw;
    }
    QFile::remove(QString::fromStdString(plik));
    imgZdjecie->setPixmap(obraz);
    imgZdjecie->setVisible(!obraz.isNull());
}

void TfrmPacjenci::UstawUbezpieczyciela(std::int64_t klucz)
{
    EdytujPacjenta();
    dmPacjenci()->Pacjenci.FieldByName("UBEZPIECZYCIEL").SetAsInteger(klucz);
    UpdateFormState();
}

bool TfrmPacjenci::OtworzUbezpieczyciela(std::int64_t klucz, std::int64_t& zapisany)
{
    return PokazPacjentaModalnie(this, klucz, zapisany);
}

bool PokazPacjentaModalnie(QWidget* master, std::int64_t klucz, std::int64_t& zapisany)
{
    zapisany = 0;
    TdmSystem* system = dmSystem();
    if (!system)
        return false;
    TdmPacjenci drugi(*system, ProgramPacjenciContext());
    drugi.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
    drugi.SynchronizacjaTelefonow = true;
    drugi.SetKluczPacjenta(klucz);
    ModulNazwany<TdmPacjenci> nazwany(&drugi);
    TQelOpenDataObject parametr;
    parametr.SetQelObject("dmPacjenci", &nazwany);
    FormOptions options;
    options.modal = true;
    options.masterForm = master;
    options.paramObject = &parametr;
    // Freed here, before the module it borrows goes.
    FormRef<TfrmPacjenci> form;
    form = new TfrmPacjenci();
    const bool ok = ExecuteForm(form, options);
    zapisany = form ? form->NowyPacjentFormy() : 0;
    delete form.data();
    return ok;
}

std::int64_t NowyPacjentPortalu(QWidget* master, const std::string& nazwisko, const std::string& imie,
                                const std::string& mail, const std::string& telefon)
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    // A patient module of its own: the program's current patient stays.
    TdmPacjenci pacjenci(*system);
    pacjenci.SetKluczPacjenta(0);
    ModulNazwany<TdmPacjenci> modul(&pacjenci);
    TQelOpenDataObject parametry;
    parametry.SetQelObject("dmPacjenci", &modul);
    FormRef<TfrmPacjenci> form;
    FormOptions o;
    o.modal = true;
    o.masterForm = master;
    o.paramObject = &parametry;
    o.args = {Arg(false), Arg(true), Arg(0), Arg(nazwisko), Arg(imie), Arg(mail), Arg(telefon)};
    // Freed here, before the module it borrows goes.
    form = new TfrmPacjenci();
    const bool ok = ExecuteForm(form, o);
    const std::int64_t klucz = form ? form->NowyPacjentFormy() : 0;
    delete form.data();
    return ok ? klucz : 0;
}

bool EwusDostepny(bool edycja, bool login, bool pacjentEdytowany, const std::string& pesel,
                  const std::string& peselOpiekuna, TDateTime urodzenie, TDateTime dzis)
{
    if (!edycja || !login || pacjentEdytowany)
        return false;
    if (!Trim(pesel).empty())
        return true;
    return !Trim(peselOpiekuna).empty() && urodzenie > 0 && std::round(dzis - urodzenie) <= 180;
}

void TfrmPacjenci::ActionListQelTestForm()
{
    TfrmPacjenciTemplate::ActionListQelTestForm();
    if (!Installed() || !dmPacjenci())
        return;
    TdmPacjenci* dm = dmPacjenci();
    TQelClientDataSet& p = dm->Pacjenci;
    const bool dostepny = PacjentDostepny();
    ActionList()->SetSystemState("PACJENTDOSTEPNY", dostepny);
    const bool edycja = EdycjaDozwolona();
    const bool ubezpieczyciel = edycja && Tekst("UBEZPIECZENIE") == "B";
    SetFormState("UBEZPIECZYCIELDOSTEPNY", ubezpieczyciel);
    SetFormState("JESTUBEZPIECZYCIEL", ubezpieczyciel && Liczba("UBEZPIECZYCIEL") > 0);
    TQelClientDataSet& ewus = dm->Odpowiedzi_EWUS;
    const std::string test = ewus.Active() && !ewus.IsEmpty() ? ewus.FieldByName("TEST_CWU").AsString() : "";
    SetFormState("OSWIADCZENIE", test == "OSW" || test == "OSO");
    const std::string pesel = Trim(Tekst("PESEL"));
    SetFormState("JESTPESEL", !pesel.empty());
    SetFormState("JESTJAKISPESEL", !pesel.empty() || !Trim(Tekst("PeselUbezpieczyciela")).empty());
    const std::string haslo = Tekst("IHASLO");
    SetFormState("JESTHASLOINTERNETU", !haslo.empty());
    SetFormState("ZABLOKOWANEHASLOINTERNETU", haslo == "!!!!!!!!!");
    TQelProgram* program = TQelProgram::Current();
    const bool login = program && !program->eWUS().usr.empty() && !program->eWUS().psw.empty();
    TDateTime urodzenie = 0;
    if (DataSetField* f = p.Active() ? p.FindField("DATAURODZENIA") : nullptr; f && !f->IsNull())
        urodzenie = f->AsDateTime();
    SetFormState("EWUS", EwusDostepny(edycja, login, Editing(p), pesel, Tekst("PeselUbezpieczyciela"),
                                      urodzenie, Today()));
    SetFormState("JESTZDJECIE", dokumenty_ && Liczba("ZDJECIE") > 0);
    SetFormState("POMIARDOUSUNIECIA", dm->PomiarDoUsuniecia(program ? program->UserKey() : 0));

    // The button fields' buttons while editing is allowed.
    btnUbezpieczyciel_->setVisible(edycja && Tekst("UBEZPIECZENIE") == "B");
    btnUbezpieczycielUsun_->setVisible(edycja && Liczba("UBEZPIECZYCIEL") > 0);
    btnZglaszajacy_->setVisible(edycja);
    btnZglaszajacyUsun_->setVisible(edycja && Liczba("ZGLASZAJACY") > 0);
    for (const PrzyciskiPola& b : przyciskiPol_) {
        b.lewy->setVisible(edycja);
        b.prawy->setVisible(edycja && !Trim(Tekst(b.pole.c_str())).empty());
    }

    const std::int64_t pacjent = dm->KluczPacjenta();
    const bool jest = p.Active() && (!p.IsEmpty() || Editing(p)) && pacjent > 0;
    // A patient changed outside the form: its photo, and no statement of another.
    if (pacjent != ostatniPacjent_) {
        ostatniPacjent_ = pacjent;
        // The insurance answers of the patient now shown.
        if (pacjent > 0 && !Editing(dm->Odpowiedzi_EWUS))
            dm->OdpowiedziEwusOtworz();
        if (prnOswiadczenie && prnOswiadczenie->isVisible())
            prnOswiadczenie->hide();
        if (PacjenciZewnetrzni() && !Editing(p))
            PokazZdjecie();
    }
    if (ZdjeciePokazane() && Liczba("ZDJECIE") == 0)
        PokazZdjecie();

    TobjDaneWizyty* obj = KontekstWizyty();
    if (jest && !dostepny) {
        lblZablokowane->setText(QString::fromStdString(
            obj ? "Zablokowane przez : " + obj->BlokujePacjenta() : std::string("Zablokowane przez innego użytkownika")));
        lblZablokowane->show();
    } else {
        lblZablokowane->hide();
    }
    Strony()->setTabVisible(Strony()->indexOf(tsUzebienie), obj && obj->FRodzajObiektu == "P" && FStomatologia);
}

} // namespace qel
