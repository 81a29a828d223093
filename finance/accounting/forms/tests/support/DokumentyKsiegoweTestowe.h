/*
 * Gives the window tests a working document window: the constructor builds the widgets, and the
 * first Install ties them to the data sets of the template. Install settles year, month and
 * register in that order, since the register list depends on the year and type. From then on the
 * template reports document changes through ZmianaDokumentu and PoZmianieDokumentu, and both end
 * in Rezerwuj. The current document key is the state they share: it has to be set before Rezerwuj
 * reads it.
 */
#pragma once
// A form on the accounting documents template as the document forms build
// it, for the window tests until the invoice forms give the template its
// first real face: a type and a resource name, the register of the type
// chosen at install (the first the user may open, or argument 3), the
// template's actions on a tool bar, the header's number and description,
// the posting lines with their account, debit and credit, and the status
// bar. Each change of the document renews the reservation.
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "tmpDokumentyKsiegowe.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace qel::test {

class TfrmDokumentyKsiegoweTestowy : public TfrmDokumentyKsiegoweTemplate {
public:
    explicit TfrmDokumentyKsiegoweTestowy(const std::string& typ = "K", const std::string& zasob = "KASA")
    {
        setObjectName("frmDokumentyKsiegoweTestowy");
        setWindowTitle("Dokumenty księgowe");
        Typ.clear();
        // Kept until Install, where it selects the registers to load.
        typ_ = typ;
        TypZasobu = "U";
        NazwaZasobu = zasob;
        // The actions in rows of four buttons: every caption shown in full.
        const auto akcje = AkcjeSzablonu();
        auto* przyciski = new QGridLayout;
        przyciski->setSpacing(2);
        for (std::size_t i = 0; i < akcje.size(); ++i) {
            auto* b = new QToolButton(this);
            b->setDefaultAction(akcje[i]);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Integer division gives the row and the remainder the column, so action 5 lands in
            // row 1, column 1.
            przyciski->addWidget(b, static_cast<int>(i / 4), static_cast<int>(i % 4));
        }
        ClientLayout()->addLayout(przyciski);
        rejestr_ = new QLabel(this);
        rejestr_->setObjectName("Rejestr");
        auto* naglowek = new QFormLayout;
        naglowek->addRow("Rejestr", rejestr_);
        numer_ = new TQelDBEdit(this);
        numer_->setObjectName("Numer");
        naglowek->addRow("Numer", numer_);
        opis_ = new TQelDBEdit(this);
        opis_->setObjectName("Opis");
        naglowek->addRow("Opis", opis_);
        symbol_ = new TQelDBEdit(this);
        symbol_->setObjectName("Symbol");
        naglowek->addRow("Symbol", symbol_);
        firma_ = new TQelDBEdit(this);
        firma_->setObjectName("Firma");
        naglowek->addRow("Firma", firma_);
        ClientLayout()->addLayout(naglowek);
        // Only these three header edits follow the action that tells whether the document may be
        // edited; the number edit is not linked to it.
        for (QWidget* w : {static_cast<QWidget*>(opis_), static_cast<QWidget*>(symbol_), static_cast<QWidget*>(firma_)})
            actEdycjaDokumentuDostepna->LinkControl(w);
        pozycje_ = new TQelDBGrid(this);
        pozycje_->setObjectName("grPozycje");
        pozycje_->setMinimumHeight(60);
        ClientLayout()->addWidget(pozycje_, 1);
        auto* linia = new QFormLayout;
        konto_ = new QLineEdit(this);
        konto_->setObjectName("Konto");
        linia->addRow("Konto", konto_);
        winien_ = new TQelDBEdit(this);
        winien_->setObjectName("Winien");
        linia->addRow("Winien", winien_);
        ma_ = new TQelDBEdit(this);
        ma_->setObjectName("Ma");
        linia->addRow("Ma", ma_);
        ClientLayout()->addLayout(linia);
        // The account typed becomes the line's keys.
        connect(konto_, &QLineEdit::editingFinished, this, [this] {
            // The account edit is a plain line edit without a data source, so its text reaches the
            // line only here, and only while the line is being edited. A symbol that cannot be
            // unpacked leaves the three key fields as they were.
            TQelClientDataSet* p = dsPozycje();
            if (!p || !Editing(*p))
                return;
            std::string klucze, typDotyczy;
            std::int64_t dotyczy = 0;
            if (dmDokumentyKsiegowe()->RozpakujSymbolKonta(konto_->text().toStdString(), klucze, typDotyczy,
                                                            dotyczy)) {
                p->FieldByName("KLUCZE").SetAsString(klucze);
                p->FieldByName("TYPDOTYCZY").SetAsString(typDotyczy);
                p->FieldByName("DOTYCZY").SetAsInteger(dotyczy);
            }
        });
        resize(1300, 680);
    }

    void Install() override
    {
        // Read before the base call so that it holds the state on entry; a repeated Install runs
        // the template's part and leaves the bindings alone.
        const bool pierwsza = !Installed();
        TfrmDokumentyKsiegoweTemplate::Install();
        if (!pierwsza)
            return;
        TQelProgram* program = TQelProgram::Current();
        // Arguments 5 and 6 count only when above zero; otherwise the program's processed year and
        // month apply.
        const int rok = ArgsAsInteger(5) > 0 ? ArgsAsInteger(5) : program->ProcessedYear();
        const int miesiac = ArgsAsInteger(6) > 0 ? ArgsAsInteger(6) : program->ProcessedMonth();
        // Has to come before the register is chosen, because the fallback and the caption below
        // both read this list.
        PobierzWykazDefinicji(rok, typ_);
        SetMiesiac(miesiac);
        std::int64_t rejestr = DomyslnyRejestr();
        // Without a default register the first one listed is taken; with an empty list the key
        // stays at zero or below and the register label stays blank.
        if (rejestr <= 0 && !WykazDefinicji().empty())
            rejestr = WykazDefinicji().front().Klucz;
        SetDefinicjaDokKsiegowego(rejestr);
        for (const DefinicjaZPrawami& d : WykazDefinicji())
            if (d.Klucz == rejestr)
                rejestr_->setText(QString::fromStdString(d.Nazwa));
        numer_->SetDataSource(dsDokumenty(), "NR_DOKUM");
        opis_->SetDataSource(dsDokumenty(), "OPIS");
        symbol_->SetDataSource(dsDokumenty(), "SYMBOL");
        firma_->SetDataSource(dsDokumenty(), "FIRMA");
        winien_->SetDataSource(dsPozycje(), "WINIEN");
        ma_->SetDataSource(dsPozycje(), "MA");
        pozycje_->SetDataSet(dsPozycje());
        pozycje_->SetColumns({{"SymbolKonta", "Konto", 150, true},
                              {"WINIEN", "Winien", 100, true},
                              {"MA", "Ma", 100, true}});
        Rezerwuj();
        UpdateFormState();
    }
    void ZmianaDokumentu(TQelClientDataSet& DataSet) override
    {
        // The template handles the change first, then the new key is stored, and only then is the
        // reservation renewed, so that it covers the document just reached and not the previous
        // one.
        TfrmDokumentyKsiegoweTemplate::ZmianaDokumentu(DataSet);
        SetBiezacyDokument(FieldInt(DataSet, "KLUCZ"));
        Rezerwuj();
    }
    void PoZmianieDokumentu() override { Rezerwuj(); }
    bool Rezerwuj()
    {
        // Without a year no reservation is asked for and the result is false.
        if (Rok() <= 0)
            return false;
        return RezerwacjaZasobow(Rok(), Miesiac(), Rodzaj, Podrodzaj, Zaklad(), BiezacyDokument());
    }
    ~TfrmDokumentyKsiegoweTestowy() override
    {
        // The grid is a child widget and is deleted only in the QWidget destructor, after the
        // template's own members are gone. Detaching it here, while the template is still whole,
        // keeps it from holding on to the data set during that time.
        pozycje_->SetDataSet(nullptr);
    }

private:
    std::string typ_;
    // The widgets below belong to the form through their Qt parent, so these pointers are never
    // deleted here.
    QLabel* rejestr_ = nullptr;
    TQelDBEdit *numer_ = nullptr, *opis_ = nullptr, *symbol_ = nullptr, *firma_ = nullptr, *winien_ = nullptr, *ma_ = nullptr;
    QLineEdit* konto_ = nullptr;
    TQelDBGrid* pozycje_ = nullptr;
};

} // namespace qel::test
