export default function NotFoundPage() {
  return (
    <main>
      <h1>Seite nicht gefunden</h1>
    </main>
  );
}
