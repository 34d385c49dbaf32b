// The main layout: the navigation bar on the left (from tablet width up) beside the screen.
import type { ReactNode } from 'react';
import { Navigation } from './Navigation';

export function MainLayout({ children }: { children: ReactNode }) {
  return (
    <div className="qv-main-layout">
      <Navigation />
      <div className="qv-main-layout__content">{children}</div>
    </div>
  );
}
