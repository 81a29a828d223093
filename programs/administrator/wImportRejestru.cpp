#include "wImportRejestru.h"

#include "QelActions.h"
#include "QelErrors.h"
#include "tmpQelImportForm.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

namespace qel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
} // namespace

bool AdresDoPobrania(const std::string& adres)
{
    const QUrl url(Q(adres), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

std::function<void(const std::string&)>& TwrkImportRejestru::OtworzAdres()
{
    static std::function<void(const std::string&)> otworz = [](const std::string& adres) {
        QDesktopServices::openUrl(QUrl(Q(adres)));
    };
    return otworz;
}

TwrkImportRejestru::TwrkImportRejestru(const std::string& adres, QWidget* parent) : TqelWorkForm(parent)
{
    TekstPytania = "Czy rozpocząć import danych ?";
    auto* main = qobject_cast<QVBoxLayout*>(layout());
    pola_ = new QGridLayout;
    auto* btnPlik = new QPushButton(QStringLiteral("Plik z danymi"), this);
    btnPlik->setObjectName("PlikWejsciowy");
    edPlik_ = new QLineEdit(this);
    edPlik_->setObjectName("edPlik");
    edPlik_->setReadOnly(true);
    pola_->addWidget(btnPlik, 0, 0);
    pola_->addWidget(edPlik_, 0, 1, 1, 2);
    connect(btnPlik, &QPushButton::clicked, this, [this] { Wybierz(); });
    if (!adres.empty()) {
        pola_->addWidget(new QLabel(QStringLiteral("Do pobrania z"), this), 1, 0);
        auto* link = new QLabel(this);
        link->setObjectName("lblAdres");
        link->setText(QStringLiteral("<a href=\"%1\" style=\"color:navy\"><i>%1</i></a>").arg(Q(adres).toHtmlEscaped()));
        link->setTextFormat(Qt::RichText);
        link->setCursor(Qt::PointingHandCursor);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(link, &QLabel::linkActivated, this, [](const QString& url) {
            if (AdresDoPobrania(S(url)))
                OtworzAdres()(S(url));
        });
        pola_->addWidget(link, 1, 1, 1, 2);
    }
    pola_->setColumnStretch(2, 1);
    main->insertLayout(0, pola_);

    actDBExecute->setText(QStringLiteral("Importuj dane"));
    actDBExecute->SetActionStates("[FORM]\n!WORKING\nJESTPLIK");
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Wykonaj"))
            b->setText(actDBExecute->text());
    const auto pytanie = actDBExecute->BeforeTransaction;
    actDBExecute->BeforeTransaction = [this, pytanie](TQelDBAction& a) {
        pytanie(a);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(PlikWejsciowy(), ec))
            throw Error("Brak podanego pliku");
    };
}

std::string TwrkImportRejestru::PlikWejsciowy() const { return S(edPlik_->text()); }

void TwrkImportRejestru::Wybierz()
{
    const QString teraz = edPlik_->text();
    const std::string folder = teraz.isEmpty() ? std::string() : S(QFileInfo(teraz).absolutePath());
    const std::string plik = TqelImportForm::WybierzPlik()("Pliki XML (*.xml);;Wszystkie pliki (*)", folder);
    if (!plik.empty())
        edPlik_->setText(Q(plik));
    UpdateFormState();
}

void TwrkImportRejestru::Importuj(const std::function<void()>& praca)
{
    try {
        praca();
    } catch (const SilentAbort&) {
        DoUwag("Przerwanie użytkownika - zapisy anulowano");
        throw;
    }
}

void TwrkImportRejestru::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    SetFormState("JESTPLIK", !edPlik_->text().isEmpty());
}

} // namespace qel
