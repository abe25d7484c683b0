// The frame of the demo day: the database (a temporary file, or $XAL_DEMO_DB), the steps in the
// order of the day, and the closing check that reads the stored tables back against every figure
// the steps printed.
#include "apps/xal/demo.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "apps/xal/demo_day.h"
#include "collections/ui_strings.h"
#include "host/demo_db.h"
#include "runtime/convert.h"
#include "runtime/dates.h"

namespace xal::app {

namespace {

// Reads every kept figure back from the stored tables; prints the ones that disagree.
int CheckFigures(demo::Day& day) {
  // Counts the figures whose stored value, as text of the same decimals, differs from the printed
  // text. A figure kept with `now` already holds its read-back in readAtOnce, because a balance of
  // a moment of the day can change later; every other figure runs its SELECT here, after
  // CloseTheDay. For example, a stored 12.5 kept with 2 decimals reads "12.50" and matches a
  // printed "12.50".
  int wrong = 0;
  for (const demo::Figure& f : day.figures) {
    const std::string stored =
        f.readAtOnce.empty() ? demo::Fixed(day.Scalar(f.sql, f.params), f.decimals) : f.readAtOnce;
    if (stored == f.printed) continue;
    ++wrong;
    day.out << "  " << day.T("DISAGREES: ", "EI KLAPI: ") << f.what << ": " << day.T("printed ", "trükitud ") << f.printed
            << ", " << day.T("stored ", "salvestatud ") << stored << "\n";
  }
  day.Title(day.T("The database read back", "Andmebaas üle loetud"));
  if (wrong == 0)
    day.out << "  " << day.figures.size()
            << day.T(" figures printed today agree with the stored documents, rows, lots and balances.\n",
                     " tänast arvu klapivad salvestatud dokumentide, ridade, partiide ja saldodega.\n");
  else
    day.out << "  " << wrong << " / " << day.figures.size() << day.T(" figures disagree.\n", " arvu ei klapi.\n");
  // The exit code of the demo: 0 only when no figure disagrees.
  return wrong == 0 ? 0 : 1;
}

bool ParseDate(const std::string& text, Date& date) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // sscanf gives 3 only when nothing follows the day; a trailing character makes it 4, so
  // "2010-03-22x" is refused. Only month 1 to 12 and day 1 to 31 are checked here.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
    return false;
  date = DateSerial(y, m, d);
  return true;
}

}  // namespace

int RunDemo(std::ostream& out, const DemoOptions& options, std::vector<DemoFigure>* figures) {
  Date date;
  if (!ParseDate(options.date, date)) {
    out << "xal demo: the date must read YYYY-MM-DD\n";
    return 2;
  }
  // A non-empty XAL_DEMO_DB names a database that is kept and printed; otherwise a temporary file
  // named by the process id is used and removed afterwards.
  const char* env = std::getenv("XAL_DEMO_DB");
  const bool keep = env && *env;
  const std::string path = keep ? std::string(env)
                                : (std::filesystem::temp_directory_path() /
                                   ("xal_demo_" + std::to_string(::getpid()) + ".db")).string();
  std::error_code ec;
  // The file and its -wal and -shm companions are removed before the day and again after it; the
  // error_code overload keeps a missing file from throwing.
  if (!keep)
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
  const int32_t lang = options.estonian ? kLangEstonian : kLangEnglish;
  int result = 0;
  {
    // The block ends the Day, and with it its connection reference, before the files are removed
    // below.
    demo::Day day{out, host::OpenDemoDatabase(path, options.kind), date, options.estonian, {}};
    day.conn->SetLanguage(lang);
    // The language goes to both the connection and the current language setting, so the host's
    // texts and the demo's captions agree.
    SetCurrentLangID(lang);
    out << day.T("A trading day of Näidisfirma OÜ, ", "Näidisfirma OÜ kauplemispäev, ") << options.date
        << day.T(", on the demo database", ", näidisandmebaasil")
        << (options.kind == 2 ? day.T(" (server dialect)", " (serveri dialekt)") : "");
    if (keep) out << " " << path;
    out << "\n"
        << day.T("Every document is a document session with its proxy and a wired DocFunc; every change below is a\n"
                 "field put by name or a handler called by name. '>' is a call, '?' a question and its answer,\n"
                 "'!' a warning.\n",
                 "Iga dokument on dokumendiseanss oma proksi ja ühendatud DocFunc'iga; iga muudatus all on välja\n"
                 "omistamine nime järgi või käsitleja kutse nime järgi. '>' on kutse, '?' küsimus ja vastus,\n"
                 "'!' hoiatus.\n");
    // The steps share one database and run in the order of the day, so each later step works on
    // what the earlier ones stored.
    demo::PurchaseAndReceipt(day);
    demo::SalesOrder(day);
    demo::Consignment(day);
    demo::ShopInvoice(day);
    demo::Production(day);
    demo::CloseTheDay(day);
    result = CheckFigures(day);
    // Only what and printed are copied out; the SQL of each figure stays inside the day.
    if (figures)
      for (const demo::Figure& f : day.figures) figures->push_back({f.what, f.printed});
  }
  if (!keep)
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
  return result;
}

int DemoCommand(const std::vector<std::string>& args, std::ostream& out) {
  DemoOptions options;
  // An unknown word, a flag without its value, or a --lang other than en or et prints the usage
  // and returns 2. The date is checked only later, by RunDemo.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--date" && i + 1 < args.size()) {
      options.date = args[++i];
    } else if (args[i] == "--lang" && i + 1 < args.size() && (args[i + 1] == "et" || args[i + 1] == "en")) {
      options.estonian = args[++i] == "et";
    } else {
      std::fputs("usage: xal demo [--date YYYY-MM-DD] [--lang en|et]\n", stderr);
      return 2;
    }
  }
  return RunDemo(out, options);
}

}  // namespace xal::app
