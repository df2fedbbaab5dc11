// Choosing a queue port's paper: the names papers go by, the user's lpoptions, and the queue's
// own attributes (media-default, media-col-default, media-col-database and the margins) read
// with Get-Printer-Attributes.
#include "queue/queue_media.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/linux/system/file_handle.h"
#include "platform/linux/system/locale_paper.h"
#include "platform/linux/system/user_home.h"
#include "platform/machine.h"
#include "queue/queue_address.h"
#include "queue/queue_ipp.h"

namespace queue {

namespace {

// Hundredths of a millimetre, as the print server gives sizes, in points, and back.
double points(int hundredths_mm) {
  return hundredths_mm * paper::POINTS_PER_MM / 100;
}
int hundredths_mm(double points) {
  return static_cast<int>(std::lround(points / paper::POINTS_PER_MM * 100));
}

// Two sizes the same paper within a millimetre (PPD sizes are whole points).
constexpr int SAME_SIZE = 100;

bool from_pwg(const pwg_media_t* known, JobMedia& media) {
  if (known == nullptr || known->width <= 0 || known->length <= 0) return false;
  media.name = known->pwg;
  media.size = {points(known->width), points(known->length)};
  return true;
}

// The queue's name on its server: a local queue's, else the last part of /printers/NAME or
// /classes/NAME. Empty for an address of another form.
std::string queue_name(const QueueAddress& address, const Queue& queue) {
  if (address.local) return queue.name;
  for (std::string_view folder : {"/printers/", "/classes/"})
    if (address.resource.starts_with(folder)) return address.resource.substr(folder.size());
  return {};
}

// The options the user's lpoptions give the queue: the system's file, then the user's own,
// each line "Dest NAME OPTIONS" or "Default NAME OPTIONS" (NAME/INSTANCE lines are other
// instances), later lines adding to and overriding earlier ones; read here rather than asked of
// the server, which a busy server would answer late or not at all. The user's file is that of
// their own home (user_home), as the settings are.
int lpoptions_for(const std::string& name, cups_option_t** options) {
  std::string files[2];
  const char* root = std::getenv("CUPS_SERVERROOT");
  files[0] = std::string(root != nullptr && root[0] == '/' ? root : "/etc/cups") + "/lpoptions";
  char home[platform::PATH_BYTES];
  bool from_home = false;
  if (platform::user_home(home, sizeof home, from_home))
    files[1] = std::string(home) + "/.cups/lpoptions";
  int count = 0;
  for (const std::string& path : files) {
    if (path.empty()) continue;
    // A file that is missing, or not the user's or root's alone to write, gives no options.
    platform::FileHandle handle(platform::open_believed_file(path.c_str()));
    if (!handle.is_open()) continue;
    cups_file_t* file = cupsFileOpenFd(handle.get(), "r");
    if (file == nullptr) continue;
    handle.release();  // the file closes it
    char line[8192];
    while (cupsFileGets(file, line, sizeof line) != nullptr) {
      std::string_view text = line;
      std::string_view rest;
      for (std::string_view key : {"Dest ", "Default "})
        if (text.starts_with(key)) rest = text.substr(key.size());
      while (rest.starts_with(' ')) rest.remove_prefix(1);
      const std::size_t end = std::min(rest.find(' '), rest.size());
      if (rest.empty() || rest.substr(0, end) != name) continue;
      const std::string values(rest.substr(end));
      count = cupsParseOptions(values.c_str(), count, options);
    }
    cupsFileClose(file);
  }
  return count;
}

// The user's paper for the queue, as `lp -d NAME` (from the same server) would take it: media
// or PageSize among their lpoptions.
bool user_choice(const QueueAddress& address, const Queue& queue, JobMedia& media) {
  const std::string name = queue_name(address, queue);
  if (name.empty() || name.find('/') != std::string::npos) return false;
  cups_option_t* options = nullptr;
  const int count = lpoptions_for(name, &options);
  bool found = false;
  for (const char* option : {"media", "PageSize"}) {
    const char* value = cupsGetOption(option, count, options);
    // media may list more than the size ("A4,Tray2"): the first that names a paper counts.
    std::string_view rest = value != nullptr ? value : "";
    while (!rest.empty() && !found) {
      const std::size_t comma = rest.find(',');
      found = media_by_name(rest.substr(0, comma), media);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (found) break;
  }
  cupsFreeOptions(count, options);
  return found;
}

// A media-col's media-size, in hundredths of millimetres; false without one.
bool collection_size(ipp_t* col, int& width, int& length) {
  ipp_attribute_t* size = ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION);
  if (size == nullptr) return false;
  ipp_t* dims = ippGetCollection(size, 0);
  ipp_attribute_t* x = ippFindAttribute(dims, "x-dimension", IPP_TAG_INTEGER);
  ipp_attribute_t* y = ippFindAttribute(dims, "y-dimension", IPP_TAG_INTEGER);
  if (x == nullptr || y == nullptr) return false;
  width = ippGetInteger(x, 0);
  length = ippGetInteger(y, 0);
  return width > 0 && length > 0;
}

int margin_of(ipp_t* col, const char* name) {
  ipp_attribute_t* margin = ippFindAttribute(col, name, IPP_TAG_INTEGER);
  return margin != nullptr ? ippGetInteger(margin, 0) : 0;
}

// The largest of a margin-supported list: the margin every size can be printed with.
int largest_margin(ipp_t* response, const char* name) {
  ipp_attribute_t* list = ippFindAttribute(response, name, IPP_TAG_INTEGER);
  int largest = 0;
  for (int i = 0; list != nullptr && i < ippGetCount(list); ++i)
    largest = std::max(largest, ippGetInteger(list, i));
  return largest;
}

// The queue's default paper: media-default by any of its names, else media-col-default's size.
bool queue_default(ipp_t* response, JobMedia& media) {
  ipp_attribute_t* named = ippFindAttribute(response, "media-default", IPP_TAG_ZERO);
  const char* name = named != nullptr ? ippGetString(named, 0, nullptr) : nullptr;
  if (name != nullptr && media_by_name(name, media)) return true;
  ipp_attribute_t* col = ippFindAttribute(response, "media-col-default", IPP_TAG_BEGIN_COLLECTION);
  int width = 0, length = 0;
  if (col == nullptr || !collection_size(ippGetCollection(col, 0), width, length)) return false;
  return from_pwg(pwgMediaForSize(width, length), media);
}

// The margins the queue has for the paper: the widest of the entries of its media database of
// that size (an ordinary sheet, not a borderless one), else the widest it supports at all.
void queue_margins(ipp_t* response, QueuePaper& paper) {
  const int width = hundredths_mm(paper.media.size.width);
  const int length = hundredths_mm(paper.media.size.height);
  ipp_attribute_t* database =
      ippFindAttribute(response, "media-col-database", IPP_TAG_BEGIN_COLLECTION);
  int best = -1;
  for (int i = 0; database != nullptr && i < ippGetCount(database); ++i) {
    ipp_t* col = ippGetCollection(database, i);
    int w = 0, l = 0;
    if (!collection_size(col, w, l) || std::abs(w - width) > SAME_SIZE ||
        std::abs(l - length) > SAME_SIZE)
      continue;
    const int left = margin_of(col, "media-left-margin"), top = margin_of(col, "media-top-margin");
    const int right = margin_of(col, "media-right-margin");
    const int bottom = margin_of(col, "media-bottom-margin");
    if (left + top + right + bottom <= best) continue;
    best = left + top + right + bottom;
    paper.left = points(left);
    paper.top = points(top);
    paper.right = points(right);
    paper.bottom = points(bottom);
  }
  if (best >= 0) return;
  paper.left = points(largest_margin(response, "media-left-margin-supported"));
  paper.top = points(largest_margin(response, "media-top-margin-supported"));
  paper.right = points(largest_margin(response, "media-right-margin-supported"));
  paper.bottom = points(largest_margin(response, "media-bottom-margin-supported"));
}

Message paper_attributes(const Queue& queue) {
  Message request = new_request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  static const char* const wanted[] = {
      "media-default",
      "media-col-default",
      "media-col-database",
      "media-left-margin-supported",
      "media-top-margin-supported",
      "media-right-margin-supported",
      "media-bottom-margin-supported",
  };
  ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(wanted)), nullptr, wanted);
  Message response(cupsDoRequest(queue.http.get(), request.release(), queue.resource.c_str()));
  if (!answered_ok(response)) response.reset();
  return response;
}

}  // namespace

bool media_by_name(std::string_view name, JobMedia& media) {
  if (name.empty()) return false;
  const std::string text(name);
  std::string lower = text, upper = text, capital = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  capital = lower;
  capital[0] = upper[0];
  if (from_pwg(pwgMediaForPWG(lower.c_str()), media) ||
      from_pwg(pwgMediaForLegacy(lower.c_str()), media))
    return true;
  // The PPD names as written, and as people write them: a4, letter, env10, dl, c5, monarch.
  for (const std::string& ppd : {text, capital, upper, "Env" + capital, "Env" + upper})
    if (from_pwg(pwgMediaForPPD(ppd.c_str()), media)) return true;
  // A size with its unit ("a4" and "letter" are known above): named as a custom size of its
  // own, which goes with the job as its dimensions.
  paper::PaperSize size;
  if (!paper::parse_paper(text, size)) return false;
  char custom[128];
  if (!pwgFormatSizeName(custom, sizeof custom, "custom", nullptr, hundredths_mm(size.width),
                         hundredths_mm(size.height), nullptr))
    return false;
  media.name = custom;
  media.size = size;
  return true;
}

void add_job_media(ipp_t* request, const JobMedia& media) {
  if (media.name.empty()) return;
  if (!media.name.starts_with("custom_")) {
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, media.name.c_str());
    return;
  }
  // A size of no standard: its dimensions, which every printer that takes sizes understands.
  ipp_t* size = ippNew();
  ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension",
                hundredths_mm(media.size.width));
  ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension",
                hundredths_mm(media.size.height));
  ipp_t* col = ippNew();
  ippAddCollection(col, IPP_TAG_ZERO, "media-size", size);
  ippAddCollection(request, IPP_TAG_JOB, "media-col", col);
  ippDelete(size);
  ippDelete(col);
}

paper::PaperSize locale_paper_size() {
  double width_mm = 0, height_mm = 0;
  platform::locale_paper_mm(width_mm, height_mm);
  return paper::locale_paper(width_mm, height_mm);
}

bool queue_paper(const QueueAddress& address, QueuePaper& paper) {
  paper = QueuePaper{};
  const bool named = media_by_name(address.media, paper.media);
  if (named) paper.from = "the target";
  Queue queue;
  Message response;
  if (connect_queue(address, queue) == platform::PortTrouble::None) {
    if (!named && user_choice(address, queue, paper.media)) paper.from = "the user's lpoptions";
    response = paper_attributes(queue);
  }
  if (response && paper.media.name.empty() && queue_default(response.get(), paper.media))
    paper.from = "the queue's default";
  if (paper.media.name.empty()) {
    // The locale's paper (else Letter), named to the printer as well: the sheet drawn for it
    // and the paper printed on agree.
    const paper::PaperSize size = locale_paper_size();
    from_pwg(pwgMediaForSize(hundredths_mm(size.width), hundredths_mm(size.height)), paper.media);
    paper.media.size = size;
  }
  if (response) queue_margins(response.get(), paper);
  return response != nullptr;
}

}  // namespace queue
