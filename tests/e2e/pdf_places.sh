# Where words stand on a PDF page drawn from the printer model, in lines and columns: ten
# columns and six lines to the inch from the page's top left corner (7.2 and 12 points).
#
#   pdf_word_place FILE PAGE WORD    prints "LINE COLUMN" (0-based) of each WORD on the page
#   pdf_pages FILE                   prints the number of pages
# A file that cannot be read prints nothing; both are safe under set -e.
pdf_word_place() {
  { pdftotext -bbox -f "$2" -l "$2" "$1" - 2>/dev/null || true; } |
    awk -v word="$3" -F'"' '
      /<word / {
        text = $0; sub(/.*">/, "", text); sub(/<\/word>.*/, "", text)
        # The middle of the box around a word lies inside its line.
        if (text == word) printf "%d %d\n", int(($4 + $8) / 24), int($2 / 7.2 + 0.5)
      }'
}

pdf_pages() { { pdfinfo "$1" 2>/dev/null || true; } | awk '/^Pages:/ { print $2 }'; }
