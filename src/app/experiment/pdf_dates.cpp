#include "app/experiment/pdf_dates.h"

std::string WithoutMakingTime(std::string pdf) {
  const std::string key = "/CreationDate (";
  for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at)) {
    const std::size_t end = pdf.find(')', at + key.size());
    if (end == std::string::npos) break;
    pdf.replace(at, end + 1 - at, end + 1 - at, ' ');
  }
  return pdf;
}
