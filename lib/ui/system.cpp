#include "lib/ui/system.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>

#include "lib/ui/detail/qt_image.h"

namespace ui {
namespace {

std::optional<std::string> run_quietly(const QString& program, const QStringList& args) {
  if (QStandardPaths::findExecutable(program).isEmpty())
    return std::nullopt;
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(2000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return std::nullopt;
  return p.readAllStandardOutput().trimmed().toStdString();
}

std::optional<bool> gsettings_bool(const char* schema, const char* key) {
  auto out = run_quietly("gsettings", {"get", schema, key});
  return out ? parse_gsettings_bool(*out) : std::nullopt;
}

struct LastInput {
  Clock::time_point at;
};

}  // namespace

std::vector<ClipboardEntry> read_clipboard() {
  std::vector<ClipboardEntry> out;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data)
    return out;
  if (data->hasImage()) {
    QImage img = qvariant_cast<QImage>(data->imageData());
    if (!img.isNull())
      out.push_back(
          {std::make_shared<detail::QtImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied))});
  }
  if (data->hasText())
    out.push_back({data->text().toStdString()});
  return out;
}

void write_clipboard_text(std::string_view text) {
  auto* data = new QMimeData;
  data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

std::expected<void, std::string> open_url(std::string_view url) {
  const QUrl u(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())));
  if (!u.isValid() || u.scheme().isEmpty())
    return std::unexpected("not a URL: " + std::string(url));
  if (!QDesktopServices::openUrl(u))
    return std::unexpected("no handler opened " + std::string(url));
  return {};
}

std::expected<void, std::string> open_path(std::string_view path) {
  const QString p = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
  if (!QFileInfo::exists(p))
    return std::unexpected("no such file: " + std::string(path));
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(p)))
    return std::unexpected("no handler opened " + std::string(path));
  return {};
}

std::expected<void, std::string> reveal_path(std::string_view path) {
  const QFileInfo info(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  if (!info.exists())
    return std::unexpected("no such file: " + std::string(path));
  const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
    return std::unexpected("no file manager opened " + std::string(path));
  return {};
}

Task<PromptAnswer> prompt_for_paths(App& app, PathPrompt prompt) {
  QStringList cmd;
  for (const auto& a : prompt.command)
    cmd << QString::fromStdString(a);
  if (cmd.isEmpty()) {
    if (!QStandardPaths::findExecutable("zenity").isEmpty()) {
      cmd << "zenity"
          << "--file-selection"
          << "--separator=\n";
      if (prompt.multiple)
        cmd << "--multiple";
      if (prompt.directories && !prompt.files)
        cmd << "--directory";
      if (!prompt.title.empty())
        cmd << QString::fromStdString("--title=" + prompt.title);
    } else if (!QStandardPaths::findExecutable("kdialog").isEmpty()) {
      cmd << "kdialog"
          << (prompt.directories && !prompt.files ? "--getexistingdirectory" : "--getopenfilename");
      if (prompt.multiple)
        cmd << "--multiple"
            << "--separate-output";
    }
  }
  auto [completer, answer] = ui::completer<PromptAnswer>();
  if (cmd.isEmpty()) {
    completer.complete(std::unexpected(std::string("no file chooser is installed (zenity or kdialog)")));
    return std::move(answer);
  }
  // The chooser runs as its own process; the UI thread keeps going meanwhile.
  auto* process = new QProcess;
  auto shared = std::make_shared<Completer<PromptAnswer>>(std::move(completer));
  QObject::connect(process, &QProcess::finished, process,
                   [process, shared](int code, QProcess::ExitStatus status) {
                     process->deleteLater();
                     if (status != QProcess::NormalExit)
                       return shared->complete(std::unexpected(std::string("the file chooser crashed")));
                     if (code == 1)
                       return shared->complete(std::optional<std::vector<std::string>>());
                     if (code != 0)
                       return shared->complete(
                           std::unexpected("the file chooser failed with status " + std::to_string(code)));
                     std::vector<std::string> paths;
                     for (const QString& line :
                          QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
                       paths.push_back(line.trimmed().toStdString());
                     shared->complete(std::optional(std::move(paths)));
                   });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, shared](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart)
      return;
    process->deleteLater();
    shared->complete(std::unexpected(std::string("the file chooser did not start")));
  });
  const QString program = cmd.takeFirst();
  process->start(program, cmd);
  (void)app;
  return std::move(answer);
}

std::optional<bool> parse_gsettings_bool(std::string_view output) {
  while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
    output.remove_suffix(1);
  if (output == "true")
    return true;
  if (output == "false")
    return false;
  return std::nullopt;
}

bool client_area_animations() {
  return gsettings_bool("org.gnome.desktop.interface", "enable-animations").value_or(true);
}

bool high_contrast() {
  if (auto on = gsettings_bool("org.gnome.desktop.a11y.interface", "high-contrast"))
    return *on;
  if (auto theme = run_quietly("gsettings", {"get", "org.gnome.desktop.interface", "gtk-theme"}))
    return theme->find("HighContrast") != std::string::npos;
  return false;
}

bool transparency_effects() {
  if (QGuiApplication::platformName() == "wayland")
    return true;
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  return QGuiApplication::platformName() == "xcb" && desktop && *desktop;
}

std::vector<std::string> preferred_ui_languages() {
  std::vector<std::string> out;
  for (const QString& l : QLocale::system().uiLanguages())
    out.push_back(l.toStdString());
  return out;
}

void note_user_input(App& app) {
  app.default_global<LastInput>().at = app.now();
}

double user_idle_seconds(const App& app) {
  const auto since = app.has_global<LastInput>() ? app.global<LastInput>().at : Clock::time_point{};
  if (since == Clock::time_point{})
    return 0;
  return std::chrono::duration<double>(app.now() - since).count();
}

}  // namespace ui
