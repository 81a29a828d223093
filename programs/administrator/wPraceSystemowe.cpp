#include "wPraceSystemowe.h"

#include "AdministratorForms.h"
#include "QelActions.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dPraceSystemowe.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qel {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The jobs keep their changes in transactions of their own (a server
// account cannot wait for the form's transaction): the form starts none.
class BezTransakcji : public TransactionRunner {
public:
    void Begin() override {}
    void Commit() override {}
    void Rollback() override {}
};

void PrzyciskWykonaj(TqelWorkForm& f, const char* nazwa, const char* tekst)
{
    for (auto* button : f.findChildren<QPushButton*>())
        if (button->text() == f.actDBExecute->text())
            button->setText(U(tekst));
    f.actDBExecute->setText(U(tekst));
    f.actDBExecute->setObjectName(nazwa);
}

void Uwaga(TqelWorkForm& f, const char* tekst)
{
    auto* l = new QLabel(U(tekst), &f);
    l->setWordWrap(true);
    static_cast<QVBoxLayout*>(f.layout())->insertWidget(static_cast<QVBoxLayout*>(f.layout())->count() - 2, l);
}

TdmDataBase& Sesja()
{
    TdmDataBase* s = dmDataBase();
    if (!s || !s->Connected())
        throw Error("Brak połączenia z bazą danych");
    return *s;
}

} // namespace

TwrkOdtwarzanieHasel::TwrkOdtwarzanieHasel(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkOdtwarzanieHasel");
    setWindowTitle(U(kTytulOdtwarzaniaHasel));
    ActionList()->SetTransactionRunner(std::make_shared<BezTransakcji>());
    TekstPytania = "Czy rozpocząć odtwarzanie haseł ?";
    SkokLicznika = 1;
    PrzyciskWykonaj(*this, "actOdtworzHasla", "Odtwórz hasła");
    resize(760, 480);
}

void TwrkOdtwarzanieHasel::ExecuteDBWork()
{
    TQelProgram& program = ProgramAdministratora();
    PostepPracy p;
    p.uwaga = [this](const std::string& t, bool dopisz) { DoUwag(t, dopisz); };
    p.licznik = [this] { PlusLicznik(); };
    p.przerwano = [this] { return Cancel(); };
    OdtworzHasla(Sesja(), LoadSecretKey(program.IniFile()), p);
    // The main window offers the job no more.
    program.ReloadSystemData();
}

TwrkKonwersjaDokumentow::TwrkKonwersjaDokumentow(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkKonwersjaDokumentow");
    setWindowTitle(U("Konwersja bazy dokumentów"));
    ActionList()->SetTransactionRunner(std::make_shared<BezTransakcji>());
    TekstPytania = "Czy rozpocząć konwersję bazy dokumentów ?";
    PrzyciskWykonaj(*this, "actKonwertuj", "Konwertuj bazę dokumentów");
    Uwaga(*this, "UWAGA : Konwersja jest operacją jednorazową chociaż można ją wykonywać wielokrotnie. W jej ramach "
                 "każdy dokument bazy jest odczytywany a potem ponownie zapisywany po spakowaniu do formatu zip. Po "
                 "zakończeniu należy zrobić kopię bazy dokumentów i odtworzyć ją z tej kopii, co spowoduje "
                 "zmniejszenie jej objętości.");
    Uwaga(*this, "UWAGA : Cała operacja może potrwać bardzo długo");
    Uwaga(*this, "UWAGA : Do realizacji konwersji konieczna jest wolna powierzchnia dyskowa o wielkości co najmniej "
                 "bazy dokumentów");
    // Before the job: the documents database must be reachable.
    auto dalej = actDBExecute->BeforeTransaction;
    actDBExecute->BeforeTransaction = [this, dalej](TQelDBAction& a) {
        if (dalej)
            dalej(a);
        if (Working())
            return;
        TdmDataBase& s = Sesja();
        std::string adres = s.DokumentyAddress();
        if (TQelProgram* program = TQelProgram::Current(); program && Trim(adres).empty())
            adres = Trim(program->ProgramVariables().ReadAsString("Firma", "BazaDokumentow"));
        if (Trim(adres).empty())
            throw Error(kBrakAdresuBazyDokumentow);
        if (!s.DokumentyConnected() && !s.OtwarcieBazyDokumentow(adres))
            throw Error(kBrakDostepuDoBazyDokumentow);
    };
    resize(760, 520);
}

void TwrkKonwersjaDokumentow::ExecuteDBWork()
{
    PostepPracy p;
    p.uwaga = [this](const std::string& t, bool dopisz) { DoUwag(t, dopisz); };
    p.licznik = [this] { PlusLicznik(); };
    p.przerwano = [this] { return Cancel(); };
    KonwertujDokumenty(Sesja().Connection(true), p);
}

void ZarejestrujPraceSystemowe()
{
    if (!FormFactoryRegistered("TwrkOdtwarzanieHasel"))
        RegisterFormFactory("TwrkOdtwarzanieHasel", [] { return new TwrkOdtwarzanieHasel(); });
    if (!FormFactoryRegistered("TwrkKonwersjaDokumentow"))
        RegisterFormFactory("TwrkKonwersjaDokumentow", [] { return new TwrkKonwersjaDokumentow(); });
}

} // namespace qel
