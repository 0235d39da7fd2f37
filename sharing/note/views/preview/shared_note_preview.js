// Renders the shared text: Markdown through marked, then DOMPurify before it reaches the page.
window.updateNote = function (text, emptyText) {
  const target = document.getElementById('note');
  if (text.length === 0) {
    target.className = 'empty';
    target.textContent = emptyText;
    return;
  }
  target.className = '';
  target.innerHTML = DOMPurify.sanitize(marked.parse(text, { headerIds: false, mangle: false }));
};
