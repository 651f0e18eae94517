# Sourced by bench/cli-speed.sh and bench/cli-memory.sh: the text table both measure on.

# The largest table of 32767 lines the open limit (kMaxOpenFileBytes, 16 MiB) admits in whole lines of the
# same length: 510 bytes of text and CR LF. Words of a game's messages, a Latin-1 letter or a tab now and then.
readonly kLines=32767 kLineText=510

# Writes that table to the file named.
write_bench_table() {
    LC_ALL=C awk -v lines=$kLines -v width=$kLineText 'BEGIN {
        srand(7)
        n = split("the Heavy unit is ready BUILDING Power plant Tank of Allies Soviet Commander reinforcements have arrived mission accomplished", words, " ")
        for (i = 0; i < lines; i++) {
            line = ""
            while (length(line) < width) {
                line = line words[int(rand() * n) + 1]
                r = rand()
                line = line (r < 0.02 ? "\351" : r < 0.03 ? "\t" : " ")
            }
            printf "%s\r\n", substr(line, 1, width)
        }
    }' >"$1"
}
