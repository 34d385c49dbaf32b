// A deep link may still resolve to a real page: wait a moment on the loading screen before saying so.
import { useEffect, useState } from 'react';
import { useTranslation } from '@quorvanta/util';
import { LoadingScreen, Logo } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';

export const NOT_FOUND_DELAY_MS = 3000;

export default function NotFoundPage() {
  const t = useTranslation().DesignSystem;
  const router = useRouter();
  const [waited, setWaited] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setWaited(true), NOT_FOUND_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  if (!waited) return <LoadingScreen />;
  return (
    <main className="qv-brand-screen">
      <h1 className="qv-visually-hidden">{t.notFound()}</h1>
      <a
        href="/"
        className="qv-logo-link"
        aria-label={t.toHome()}
        onClick={(event) => {
          event.preventDefault();
          router.push('/');
        }}
      >
        <Logo height={56} />
      </a>
    </main>
  );
}
