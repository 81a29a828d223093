#include "dlgPodmianaFirmOsob.h"

#include "PrzeniesienieDanych.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dFirmy.h"
#include "dPacjenci.h"
#include "sFirmy.h"
#include "sPacjenci.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qel {

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

} // namespace

TdlgPodmianaFirmOsob::TdlgPodmianaFirmOsob(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgPodmianaFirmOsob");
    setWindowTitle(Q("Przeniesienie danych firmy, osoby"));
    resize(760, 520);

    auto* rodzaj = new QGroupBox(Q("Rodzaj danych"), DataArea());
    auto* ur = new QHBoxLayout(rodzaj);
    firmy_ = new QRadioButton(Q("Kontrahenci (firmy)"), rodzaj);
    firmy_->setObjectName("TypDotyczyK");
    osoby_ = new QRadioButton(Q("Osoby fizyczne"), rodzaj);
    osoby_->setObjectName("TypDotyczyC");
    firmy_->setChecked(true);
    ur->addWidget(firmy_);
    ur->addWidget(osoby_);
    ur->addStretch(1);
    DataLayout()->addWidget(rodzaj);

    auto* pola = new QFormLayout;
    skad_ = new TQelButtonedEdit(DataArea());
    skad_->setObjectName("Skad");
    dokad_ = new TQelButtonedEdit(DataArea());
    dokad_->setObjectName("Dokad");
    for (TQelButtonedEdit* e : {skad_, dokad_}) {
        e->SetRightButtonVisible(false);
        e->OnLeftButtonClick = [this](TQelButtonedEdit& edit) { RunHandler([&] { Wybierz(edit); }); };
    }
    pola->addRow(Q("Firma (osoba), z której dane należy przenieść"), skad_);
    pola->addRow(Q("Firma (osoba), do której dane należy przekazać"), dokad_);
    DataLayout()->addLayout(pola);

    auto* zakres = new QGroupBox(Q("Zakres przenoszonych danych"), DataArea());
    auto* uz = new QHBoxLayout(zakres);
    const char* nazwy[] = {"Wszystko", "Finansowe", "Medyczne", "Czynszowe"};
    for (int i = 0; i < 4; ++i) {
        zakres_[i] = new QRadioButton(Q(nazwy[i]), zakres);
        zakres_[i]->setObjectName(QStringLiteral("Zakres%1").arg(i));
        uz->addWidget(zakres_[i]);
    }
    zakres_[0]->setChecked(true);
    uz->addStretch(1);
    DataLayout()->addWidget(zakres);

    usun_ = new QCheckBox(Q("Usuń po przeniesieniu"), DataArea());
    usun_->setObjectName("Usun");
    DataLayout()->addWidget(usun_);
    przepisz_ = new QCheckBox(Q("Przed usunięciem przepisz dane z opisu firmy (osoby) "), DataArea());
    przepisz_->setObjectName("PrzeniesDane");
    DataLayout()->addWidget(przepisz_);

    auto* uwaga = new QGroupBox(Q("UWAGA :"), DataArea());
    auto* uu = new QVBoxLayout(uwaga);
    auto* tekst = new QLabel(Q("Przeniesione zostaną dane finansowe za wszystkie lata oraz dane w innych częściach "
                               "systemu i przekazanie to jest nieodwracalne. Dane medyczne o konkretnym pobycie "
                               "pacjenta można przenieść w części medycznej systemu - tutaj są one przenoszone dla "
                               "wszystkich pobytów. "),
                             uwaga);
    tekst->setWordWrap(true);
    uu->addWidget(tekst);
    DataLayout()->addWidget(uwaga);

    btPrzenies_ = new QPushButton(Q("Przenieś wskazane dane"), DataArea());
    btPrzenies_->setObjectName("btPrzenies");
    auto* up = new QHBoxLayout;
    up->addWidget(btPrzenies_);
    up->addStretch(1);
    DataLayout()->addLayout(up);
    DataLayout()->addStretch(1);

    btnOK->setText(Q("Zamknij"));
    btnCancel->hide();
    connect(firmy_, &QRadioButton::toggled, this, [this] { Wyczysc(); });
    connect(usun_, &QCheckBox::toggled, this, [this] { Stany(); });
    connect(btPrzenies_, &QPushButton::clicked, this, [this] { RunHandler([this] { Przenies(); }); });
    Stany();
}

TdlgPodmianaFirmOsob::~TdlgPodmianaFirmOsob() = default;

std::string TdlgPodmianaFirmOsob::TypDotyczy() const { return firmy_->isChecked() ? "K" : "C"; }

void TdlgPodmianaFirmOsob::Wybierz(TQelButtonedEdit& edit)
{
    const bool firmy = TypDotyczy() == "K";
    const std::int64_t klucz = WybranyKluczRejestru(firmy ? "TskFirmy" : "TskPacjenci", this,
                                                    firmy ? "Wybór firmy" : "Wybór osoby");
    if (klucz <= 0)
        return;
    std::string opis;
    NazwaIAdresPodmiotu(TypDotyczy(), klucz, opis);
    edit.SetData(Variant(klucz), opis);
    Stany();
}

void TdlgPodmianaFirmOsob::Wyczysc()
{
    skad_->SetData(Variant(), {});
    dokad_->SetData(Variant(), {});
    Stany();
}

void TdlgPodmianaFirmOsob::Stany()
{
    auto klucz = [](const TQelButtonedEdit* e) { return e->KeyValue().IsNull() ? 0 : e->KeyValue().AsInteger(); };
    const bool saDane = klucz(skad_) > 0 && klucz(dokad_) > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{firmy_, osoby_, skad_, dokad_, usun_, zakres_[0], zakres_[1],
                                                      zakres_[2], zakres_[3], btnOK})
        w->setEnabled(!przenoszenie_);
    przepisz_->setEnabled(!przenoszenie_ && usun_->isChecked());
    btPrzenies_->setEnabled(!przenoszenie_ && saDane);
}

void TdlgPodmianaFirmOsob::Przenies()
{
    ZlecaniePrzeniesienia z;
    z.TypDotyczy = TypDotyczy();
    z.Skad = skad_->KeyValue().IsNull() ? 0 : skad_->KeyValue().AsInteger();
    z.Dokad = dokad_->KeyValue().IsNull() ? 0 : dokad_->KeyValue().AsInteger();
    for (int i = 0; i < 4; ++i)
        if (zakres_[i]->isChecked())
            z.Zakres = static_cast<ZakresPrzeniesienia>(i);
    z.Usun = usun_->isChecked();
    z.PrzepiszOpis = z.Usun && przepisz_->isChecked();
    const FirmyProgramContext kontekstFirm = ProgramFirmyContext();
    if (kontekstFirm.Variables)
        z.FirmaWlasna = kontekstFirm.Variables->ReadAsInteger("Firma", "Klucz", 0);
    if (!dmFirmy_)
        dmFirmy_ = std::make_unique<TdmFirmy>(LookUpSystem(), kontekstFirm);
    if (!dmPacjenci_)
        dmPacjenci_ = std::make_unique<TdmPacjenci>(LookUpSystem(), ProgramPacjenciContext());

    struct Koniec {
        TdlgPodmianaFirmOsob* d;
        bool kursor = false;
        ~Koniec()
        {
            if (kursor)
                QApplication::restoreOverrideCursor();
            d->przenoszenie_ = false;
            d->Stany();
        }
    } koniec{this};
    przenoszenie_ = true;
    Stany();
    // The questions come inside PrzeniesDane before its transaction; the
    // hourglass between them and over the move.
    const WynikPrzeniesienia w =
        PrzeniesDane(LookUpSystem(), z, {dmFirmy_.get(), dmPacjenci_.get()}, [&](const std::string& tekst) {
            if (koniec.kursor) {
                QApplication::restoreOverrideCursor();
                koniec.kursor = false;
            }
            const bool tak = AskYesNo(tekst);
            if (tak) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                koniec.kursor = true;
            }
            return tak;
        });
    if (koniec.kursor) {
        QApplication::restoreOverrideCursor();
        koniec.kursor = false;
    }
    Wyczysc();
    InfoMessage(KomunikatPrzeniesienia(w));
}

void ZarejestrujPodmianeFirmOsob()
{
    if (!DialogFactoryRegistered("TdlgPodmianaFirmOsob"))
        RegisterDialogFactory("TdlgPodmianaFirmOsob", [] { return new TdlgPodmianaFirmOsob(); });
    if (!FormFactoryRegistered("TskFirmy"))
        RegisterFormFactory("TskFirmy", [] { return new TskFirmy(); });
    if (!FormFactoryRegistered("TskPacjenci"))
        RegisterFormFactory("TskPacjenci", [] { return new TskPacjenci(); });
}

} // namespace qel
