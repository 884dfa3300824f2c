;;; emacs_spelling.el --- Emacs drives verbalyn as its ispell program.
;; Usage: VERBALYN=/path/to/verbalyn emacs --batch -Q -l emacs_spelling.el -f verbalyn-test-run FILE
;; Prints "ispell-buffer: WORD", "flyspell-small: WORD" and "flyspell-large: WORD" lines, one for
;; each misspelling that Emacs reports through each way of checking.
;; With VERBALYN_TEST_DICTIONARY=english, Emacs is told that the "english" dictionary has
;; ISO 8859-1 letters, as a user of a plain ispell tells it; without, Emacs's default entry
;; counts only A to Z as letters, so only ispell-buffer (whose words verbalyn finds) is run.
(require 'ispell)
(require 'flyspell)

(setq ispell-program-name (getenv "VERBALYN")
      ispell-dictionary nil
      ispell-local-dictionary nil
      ispell-personal-dictionary (getenv "VERBALYN_TEST_PDICT")
      ispell-silently-savep t)

(defvar verbalyn-test-latin1 (equal (getenv "VERBALYN_TEST_DICTIONARY") "english"))
(when verbalyn-test-latin1
  (setq ispell-local-dictionary-alist
        '(("english" "[[:alpha:]]" "[^[:alpha:]]" "[']" nil ("-B") nil iso-8859-1))
        ispell-local-dictionary "english"
        ispell-dictionary "english"))

(defvar verbalyn-test-found nil)

(defun verbalyn-test--record (_miss _guess word _start _end)
  "Stand in for the person at `ispell-command-loop': note WORD and keep it."
  (push word verbalyn-test-found)
  nil)

(defun verbalyn-test--print (how words)
  (dolist (word (sort (copy-sequence words) #'string<))
    (princ (format "%s: %s\n" how word))))

(defun verbalyn-test--flyspell-words ()
  (let (words)
    (dolist (o (overlays-in (point-min) (point-max)))
      (when (flyspell-overlay-p o)
        (push (buffer-substring-no-properties (overlay-start o) (overlay-end o)) words)))
    words))

(defun verbalyn-test-run ()
  (let ((file (car command-line-args-left)))
    (setq command-line-args-left nil)
    ;; ispell-buffer, through the pipe (-a), one line at a time.
    (with-current-buffer (find-file-noselect file)
      (advice-add 'ispell-command-loop :override #'verbalyn-test--record)
      (ispell-buffer)
      (advice-remove 'ispell-command-loop #'verbalyn-test--record)
      (verbalyn-test--print "ispell-buffer" verbalyn-test-found)
      (ispell-kill-ispell t))
    ;; flyspell on a small region asks the pipe word by word.
    (when verbalyn-test-latin1
    (with-current-buffer (find-file-noselect file)
      (let ((flyspell-large-region most-positive-fixnum))
        (flyspell-mode 1)
        (flyspell-buffer)
        (verbalyn-test--print "flyspell-small" (verbalyn-test--flyspell-words))
        (flyspell-mode -1)))
    ;; flyspell on a large region runs the program with -l first.
    (with-current-buffer (find-file-noselect file)
      (let ((flyspell-large-region 1))
        (flyspell-mode 1)
        (flyspell-buffer)
        (verbalyn-test--print "flyspell-large" (verbalyn-test--flyspell-words))
        (flyspell-mode -1))))
    (ispell-kill-ispell t)))
