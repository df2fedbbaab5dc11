// The paper a queue port's sheets are drawn for and sent with, chosen as the print server's own
// command would choose it: the target's ?media=, the user's choice (media or PageSize in their
// lpoptions), the queue's default, the locale's paper, Letter.
#pragma once

#include <cups/cups.h>

#include <string>
#include <string_view>

#include "paper/page_layout.h"

namespace queue {

struct QueueAddress;

// A paper as the job names it: its PWG name (iso_a4_210x297mm) and its size.
struct JobMedia {
  std::string name;  // empty: nothing is said of the paper
  paper::PaperSize size;
};

// The locale's paper (LC_PAPER), else Letter.
paper::PaperSize locale_paper_size();

// A paper by any of its names: PWG (iso_a4_210x297mm, custom_..._4x6in), PPD (A4, Letter,
// Env10, Custom.4x6in), IPP's older ones (na-letter) or a size with its unit (4x6in, 110x220mm).
// False for a name no paper has.
bool media_by_name(std::string_view name, JobMedia& media);

// Adds the paper to a Print-Job request: its name, or for a size without one its dimensions.
void add_job_media(ipp_t* request, const JobMedia& media);

// What the queue port draws on: the paper and the printable area the queue has for it, and
// where the choice came from ("the target", "the user's lpoptions", "the queue's default",
// "the locale"), for the reports.
struct QueuePaper {
  JobMedia media;
  double left = 0, top = 0, right = 0, bottom = 0;
  const char* from = "the locale";
};

// Asks the queue (and reads the user's lpoptions for it). False when the server does not
// answer; `paper` then holds the target's paper, else the locale's, without margins.
bool queue_paper(const QueueAddress& address, QueuePaper& paper);

}  // namespace queue
